// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <array>
#include <bitset>

namespace zelkor::audio {

// The most the check below lets through. The synthesizer's player plays at most 127 tracks and
// is silent for a piece of more; it keeps every event of a piece in memory, about 45 bytes each,
// and parses the whole piece again at each play; and the music restarts at every end, so a piece
// that ends almost where it starts would be parsed and restarted over and over.
constexpr int kMostTracks = 127;
constexpr int kMostEvents = 100'000;
constexpr double kShortestPieceSeconds = 0.2;

// Why the bytes are not a Standard MIDI File that the music renderer plays to its end, as the end
// of a sentence about the file ("is not a Standard MIDI File"), or nullptr when they are one: a
// header of format 0, 1 or 2 with metrical timing, as many well-formed track chunks as it announces
// (at most kMostTracks), each closed by its End of Track event, at least one note to sound, at most
// kMostEvents events, and at least kShortestPieceSeconds long even at the fastest tempo it sets.
// Anything else (a file that is not MIDI, a cut-off download, a file of meta events only, a piece
// that ends where it starts) is refused. The check reads each byte at most once and keeps nothing
// of what it reads.
const char* WhyNotPlayable(const QByteArray& data);

// The presets a piece can make the synthesizer select, channel by channel: every bank it selects
// on a channel (control 0: the synthesizer's default bank style takes the bank from it alone)
// against every program it selects there. The synthesizer starts each channel on program 0 of bank
// 0, the tenth on program 0 of the drum bank, and plays a program change on the tenth from the
// drum bank; a system-exclusive message may make any channel a drum channel, so a piece holding
// one may select the drum bank anywhere. More than the piece plays, never less.
struct PiecePresets {
  static constexpr int kDrumBank = 128;
  static constexpr int kDrumChannel = 9;
  struct Channel {
    std::bitset<kDrumBank + 1> Banks;
    std::bitset<128> Programs;
  };
  std::array<Channel, 16> Channels;

  PiecePresets() {
    for (Channel& channel : Channels) {
      channel.Banks.set(0);
      channel.Programs.set(0);
    }
    Channels[kDrumChannel].Banks.set(kDrumBank);
  }
};

// As above, and also what presets the piece can select, when it is playable.
const char* WhyNotPlayable(const QByteArray& data, PiecePresets& presets);

inline bool IsPlayableMidiFile(const QByteArray& data) { return WhyNotPlayable(data) == nullptr; }

}  // namespace zelkor::audio
