#pragma once

#include <QByteArray>

namespace zelkor::audio {

// True when the bytes are a Standard MIDI File that the music renderer can play to its end:
// a header of format 0, 1 or 2 with metrical timing, as many well-formed track chunks as it
// announces, each closed by its End of Track event, and at least one note to sound. Anything
// else (a file that is not MIDI, a cut-off download, a file of meta events only) is refused,
// so that it can never be restarted over and over without a sound.
bool IsPlayableMidiFile(const QByteArray& data);

}  // namespace zelkor::audio
