#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace zelkor::audio {

// True when the bytes are a Standard MIDI File that the music renderer can play to its end:
// a header of format 0, 1 or 2 with metrical timing, as many well-formed track chunks as it
// announces, each closed by its End of Track event, at least one note to sound and a length
// of more than zero ticks. Anything else (a file that is not MIDI, a cut-off download, a
// file of meta events only, a piece that ends where it starts) is refused, since the music
// restarts at every end and such a file would be restarted over and over.
bool IsPlayableMidiFile(const QByteArray& data);

// A preset of a soundfont, as a MIDI channel selects it.
struct PresetNumber {
  int Bank = 0;
  int Program = 0;
  bool operator==(const PresetNumber&) const = default;
  bool operator<(const PresetNumber& other) const {
    return Bank != other.Bank ? Bank < other.Bank : Program < other.Program;
  }
};

// The presets a playable MIDI file can sound notes with, sorted, each with the preset the
// synthesizer falls back to when a soundfont lacks it (program 0 of the percussion bank on the
// percussion channel, the same program of bank 0 on the others). A channel's first preset is
// among them only when a note may sound on it before the piece chooses one. Nothing when the
// piece selects banks or sends system-exclusive messages, which may make any preset sound.
std::optional<std::vector<PresetNumber>> PresetsOfPiece(const QByteArray& data);

}  // namespace zelkor::audio
