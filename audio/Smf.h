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

// A note as the synthesizer picks a preset's zones for it: by its key and its velocity.
struct Note {
  int Key = 0;
  int Velocity = 0;
  bool operator==(const Note&) const = default;
  bool operator<(const Note& other) const {
    return Key != other.Key ? Key < other.Key : Velocity < other.Velocity;
  }
};

// A preset a piece can sound notes with, and the notes it can sound with it.
struct PiecePreset {
  PresetNumber Number;
  std::vector<Note> Notes;  // sorted, each once
  bool operator==(const PiecePreset&) const = default;
};

// The presets a playable MIDI file can sound notes with, sorted, each with the preset the
// synthesizer falls back to when a soundfont lacks it (program 0 of the percussion bank on the
// percussion channel, the same program of bank 0 on the others). A channel's first preset is
// among them only when a note may sound on it before the piece chooses one. Each preset's
// notes are those of every channel that may choose it, whenever in the piece they come: which
// of a channel's programs a note meets depends on how the player takes the tracks in turn.
// Nothing when the piece selects banks or sends system-exclusive messages, which may make any
// preset sound.
std::optional<std::vector<PiecePreset>> PresetsOfPiece(const QByteArray& data);

}  // namespace zelkor::audio
