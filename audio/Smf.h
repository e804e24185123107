#pragma once

#include <QByteArray>

namespace zelkor::audio {

// True when the bytes are a Standard MIDI File that the music renderer can play to its end:
// a header of format 0, 1 or 2 with metrical timing, as many well-formed track chunks as it
// announces, each closed by its End of Track event, at least one note to sound and a length
// of more than zero ticks. Anything else (a file that is not MIDI, a cut-off download, a
// file of meta events only, a piece that ends where it starts) is refused, since the music
// restarts at every end and such a file would be restarted over and over.
bool IsPlayableMidiFile(const QByteArray& data);

}  // namespace zelkor::audio
