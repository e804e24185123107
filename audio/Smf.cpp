// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Smf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zelkor::audio {
namespace {

// Reads big-endian fields and variable-length quantities, never past the end it was given.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Left() const { return size_ - pos_; }

  std::optional<uint32_t> Bytes(int count) {
    if (Left() < static_cast<size_t>(count)) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | data_[pos_++];
    return value;
  }

  std::optional<uint8_t> Peek() const {
    if (Left() == 0) return std::nullopt;
    return data_[pos_];
  }

  // At most four bytes, as the file format allows.
  std::optional<uint32_t> Quantity() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = Bytes(1);
      if (!byte) return std::nullopt;
      value = (value << 7) | (*byte & 0x7F);
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

  bool Skip(uint32_t count) {
    if (Left() < count) return false;
    pos_ += count;
    return true;
  }

  // The next `count` bytes as a reader of their own; the caller has checked they are there.
  Reader Sub(uint32_t count) const { return Reader(data_ + pos_, std::min<size_t>(count, Left())); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

constexpr uint32_t kDefaultTempo = 500'000;  // microseconds a quarter note, until a tempo event

// What the tracks so far hold.
struct Summary {
  bool has_notes = false;
  uint64_t ticks = 0;  // of the longest track
  uint64_t events = 0;
  uint32_t fastest_tempo = kDefaultTempo;
  PiecePresets presets;
  bool has_system_exclusive = false;
};

// Adds one track to the summary; false when it is not well-formed.
bool CheckTrack(Reader track, Summary& summary) {
  uint64_t ticks = 0;
  // Kept across meta and system-exclusive events: many files rely on that, and the renderer
  // plays them.
  uint8_t running = 0;
  while (true) {
    const auto delta = track.Quantity();
    const auto first = track.Peek();
    if (!delta || !first) return false;
    ticks += *delta;
    ++summary.events;
    uint8_t status = *first;
    if (status & 0x80) {
      track.Skip(1);
    } else if (running == 0) {
      return false;  // data byte with no status to run on
    } else {
      status = running;
    }

    if (status == 0xFF) {
      const auto type = track.Bytes(1);
      const auto length = track.Quantity();
      if (!type || !length || track.Left() < *length) return false;
      if (*type == 0x51 && *length == 3) {
        const auto tempo = track.Bytes(3);
        // A tempo of zero makes the piece last no time, which the length check refuses.
        summary.fastest_tempo = std::min(summary.fastest_tempo, *tempo);
      } else {
        track.Skip(*length);
      }
      if (*type == 0x2F) {
        summary.ticks = std::max(summary.ticks, ticks);
        return true;
      }
    } else if (status == 0xF0 || status == 0xF7) {
      const auto length = track.Quantity();
      if (!length || !track.Skip(*length)) return false;
      summary.has_system_exclusive = true;
    } else if (status >= 0xF1) {
      return false;  // system common and real-time messages have no place in a file
    } else {
      const int kind = status & 0xF0;
      const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      uint8_t values[2] = {0, 0};
      for (int i = 0; i < count; ++i) {
        const auto value = track.Bytes(1);
        if (!value || (*value & 0x80)) return false;
        values[i] = static_cast<uint8_t>(*value);
      }
      if (kind == 0x90 && values[1] != 0) summary.has_notes = true;
      PiecePresets::Channel& channel = summary.presets.Channels[status & 0x0F];
      if (kind == 0xB0 && values[0] == 0) channel.Banks.set(values[1]);
      if (kind == 0xC0) channel.Programs.set(values[0]);
      running = status;
    }
  }
}

}  // namespace

const char* WhyNotPlayable(const QByteArray& data) {
  PiecePresets presets;
  return WhyNotPlayable(data, presets);
}

const char* WhyNotPlayable(const QByteArray& data, PiecePresets& presets) {
  Reader file(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
  const auto magic = file.Bytes(4);
  const auto header_length = file.Bytes(4);
  if (!magic || *magic != 0x4D546864 /* MThd */ || !header_length || *header_length < 6 ||
      file.Left() < *header_length) {
    return "is not a Standard MIDI File";
  }
  Reader header = file.Sub(*header_length);
  file.Skip(*header_length);
  const auto format = header.Bytes(2);
  const auto tracks = header.Bytes(2);
  const auto division = header.Bytes(2);
  // Time-code division (top bit set) is not played by the renderer.
  if (*format > 2 || *tracks == 0 || *division == 0 || (*division & 0x8000)) {
    return "is a MIDI file of a format or timing the game does not play";
  }
  if (*tracks > kMostTracks) return "has more tracks than the synthesizer plays (127)";

  Summary piece;
  uint32_t found = 0;
  while (found < *tracks) {
    const auto type = file.Bytes(4);
    const auto length = file.Bytes(4);
    if (!type || !length || file.Left() < *length) return "is a cut-off MIDI file";
    if (*type == 0x4D54726B /* MTrk */) {
      if (!CheckTrack(file.Sub(*length), piece)) return "has a malformed track";
      ++found;
    }
    file.Skip(*length);  // chunks of unknown types are skipped, as the format asks
  }
  if (!piece.has_notes) return "has no note to sound";
  if (piece.events > kMostEvents) return "has more events than the game plays (100,000)";
  // The shortest the piece can last: every tick at the fastest tempo it ever sets.
  const double seconds = static_cast<double>(piece.ticks) * piece.fastest_tempo / *division / 1e6;
  if (seconds < kShortestPieceSeconds) return "is too short: it would restart over and over";
  presets = piece.presets;
  if (piece.has_system_exclusive) {
    for (PiecePresets::Channel& channel : presets.Channels)
      channel.Banks.set(PiecePresets::kDrumBank);
  }
  return nullptr;
}

}  // namespace zelkor::audio
