#include "audio/Smf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace zelkor::audio {
namespace {

// Reads big-endian fields and variable-length quantities without running past the end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ == size_; }

  std::optional<uint32_t> Bytes(int count) {
    if (Left() < static_cast<size_t>(count)) {
      return std::nullopt;
    }
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      value = (value << 8) | data_[pos_++];
    }
    return value;
  }

  std::optional<uint8_t> Peek() const {
    if (AtEnd()) {
      return std::nullopt;
    }
    return data_[pos_];
  }

  // At most four bytes, as the file format allows.
  std::optional<uint32_t> Quantity() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = Bytes(1);
      if (!byte) {
        return std::nullopt;
      }
      value = (value << 7) | (*byte & 0x7F);
      if ((*byte & 0x80) == 0) {
        return value;
      }
    }
    return std::nullopt;
  }

  bool Skip(uint32_t count) {
    if (Left() < count) {
      return false;
    }
    pos_ += count;
    return true;
  }

  Reader Sub(uint32_t count) const { return Reader(data_ + pos_, count); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// What a well-formed track holds: whether any note sounds, and its length in ticks.
struct TrackSummary {
  bool has_notes = false;
  uint64_t ticks = 0;
};

std::optional<TrackSummary> CheckTrack(Reader track) {
  TrackSummary summary;
  // Kept across meta and system-exclusive events: many files rely on that, and the renderer
  // plays them.
  uint8_t running = 0;
  while (true) {
    const auto delta = track.Quantity();
    if (!delta) {
      return std::nullopt;
    }
    summary.ticks += *delta;
    const auto first = track.Peek();
    if (!first) {
      return std::nullopt;
    }
    uint8_t status = *first;
    if (status & 0x80) {
      track.Skip(1);
    } else if (running == 0) {
      return std::nullopt;  // data byte with no status to run on
    } else {
      status = running;
    }

    if (status == 0xFF) {
      const auto type = track.Bytes(1);
      const auto length = track.Quantity();
      if (!type || !length || !track.Skip(*length)) {
        return std::nullopt;
      }
      if (*type == 0x2F) {
        return summary;
      }
    } else if (status == 0xF0 || status == 0xF7) {
      const auto length = track.Quantity();
      if (!length || !track.Skip(*length)) {
        return std::nullopt;
      }
    } else if (status >= 0xF1) {
      return std::nullopt;  // system common and real-time messages have no place in a file
    } else {
      const int kind = status & 0xF0;
      const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      uint8_t values[2] = {0, 0};
      for (int i = 0; i < count; ++i) {
        const auto value = track.Bytes(1);
        if (!value || (*value & 0x80)) {
          return std::nullopt;
        }
        values[i] = static_cast<uint8_t>(*value);
      }
      if (kind == 0x90 && values[1] != 0) {
        summary.has_notes = true;
      }
      running = status;
    }
  }
}

// What a channel's events say about the presets it sounds with: the events in file order,
// each with its tick and its track.
struct ChannelEvent {
  uint64_t tick = 0;
  int track = 0;
  int order = 0;
  bool note = false;  // else a program change
  int program = 0;
  Note played;  // a note's key and velocity
};

// Adds the channel events of one well-formed track; false when it selects a bank or sends a
// system-exclusive message.
bool ScanTrack(Reader track, int index, std::vector<ChannelEvent> (&channels)[16]) {
  uint8_t running = 0;
  uint64_t tick = 0;
  int order = 0;
  while (true) {
    const auto delta = track.Quantity();
    const auto first = track.Peek();
    if (!delta || !first) return true;
    tick += *delta;
    uint8_t status = *first;
    if (status & 0x80) {
      track.Skip(1);
    } else {
      status = running;
    }
    if (status == 0xFF) {
      const auto type = track.Bytes(1);
      const auto length = track.Quantity();
      if (!type || !length || !track.Skip(*length) || *type == 0x2F) return true;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) return false;
    const int kind = status & 0xF0;
    const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    uint8_t values[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
      const auto value = track.Bytes(1);
      if (!value) return true;
      values[i] = static_cast<uint8_t>(*value);
    }
    running = status;
    std::vector<ChannelEvent>& events = channels[status & 0x0F];
    if (kind == 0xB0 && (values[0] == 0 || values[0] == 32)) return false;
    if (kind == 0x90 && values[1] != 0) {
      events.push_back({tick, index, order++, true, 0, {values[0], values[1]}});
    } else if (kind == 0xC0) {
      events.push_back({tick, index, order++, false, values[0], {}});
    }
  }
}

}  // namespace

bool IsPlayableMidiFile(const QByteArray& data) {
  Reader file(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
  const auto magic = file.Bytes(4);
  const auto header_length = file.Bytes(4);
  if (!magic || *magic != 0x4D546864 /* MThd */ || !header_length || *header_length < 6) {
    return false;
  }
  Reader header = file.Sub(*header_length);
  if (!file.Skip(*header_length)) {
    return false;
  }
  const auto format = header.Bytes(2);
  const auto tracks = header.Bytes(2);
  const auto division = header.Bytes(2);
  // Time-code division (top bit set) is not played by the renderer.
  if (*format > 2 || *tracks == 0 || *division == 0 || (*division & 0x8000)) {
    return false;
  }

  TrackSummary piece;
  uint32_t found = 0;
  while (found < *tracks) {
    const auto type = file.Bytes(4);
    const auto length = file.Bytes(4);
    if (!type || !length || file.Left() < *length) {
      return false;
    }
    if (*type == 0x4D54726B /* MTrk */) {
      const auto track = CheckTrack(file.Sub(*length));
      if (!track) {
        return false;
      }
      piece.has_notes = piece.has_notes || track->has_notes;
      piece.ticks = std::max(piece.ticks, track->ticks);
      ++found;
    }
    file.Skip(*length);  // chunks of unknown types are skipped, as the format asks
  }
  // A piece of no length would be restarted at every buffer of the output.
  return piece.has_notes && piece.ticks > 0;
}

std::optional<std::vector<PiecePreset>> PresetsOfPiece(const QByteArray& data) {
  if (!IsPlayableMidiFile(data)) return std::nullopt;
  Reader file(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
  file.Skip(4);
  const auto header_length = file.Bytes(4);
  file.Skip(*header_length);
  std::vector<ChannelEvent> channels[16];
  for (int index = 0; !file.AtEnd(); ++index) {
    const auto type = file.Bytes(4);
    const auto length = file.Bytes(4);
    if (!type || !length) break;
    if (*type == 0x4D54726B /* MTrk */ && !ScanTrack(file.Sub(*length), index, channels)) {
      return std::nullopt;
    }
    file.Skip(*length);
  }
  constexpr int kPercussionChannel = 9;
  constexpr int kPercussionBank = 128;
  std::map<PresetNumber, std::set<Note>> presets;
  for (int channel = 0; channel < 16; ++channel) {
    const std::vector<ChannelEvent>& events = channels[channel];
    const bool percussion = channel == kPercussionChannel;
    std::set<Note> played;
    for (const ChannelEvent& e : events) {
      if (e.note) played.insert(e.played);
    }
    const auto add = [&](int program) {
      for (const PresetNumber number :
           {PresetNumber{percussion ? kPercussionBank : 0, program},
            PresetNumber{percussion ? kPercussionBank : 0, percussion ? 0 : program}}) {
        presets[number].insert(played.begin(), played.end());
      }
    };
    const ChannelEvent* chosen = nullptr;  // the first program change
    for (const ChannelEvent& e : events) {
      if (!e.note && (chosen == nullptr || e.tick < chosen->tick)) chosen = &e;
    }
    bool notes = false;
    for (const ChannelEvent& e : events) {
      if (!e.note) continue;
      notes = true;
      // A note at the tick of the first program change but on another track may sound first:
      // the player takes the tracks in turn.
      const bool before =
          chosen == nullptr || e.tick < chosen->tick ||
          (e.tick == chosen->tick && (e.track != chosen->track || e.order < chosen->order));
      if (before) add(0);
    }
    if (!notes) continue;
    for (const ChannelEvent& e : events) {
      if (!e.note) add(e.program);
    }
  }
  std::vector<PiecePreset> out;
  out.reserve(presets.size());
  for (const auto& [number, notes] : presets) {
    out.push_back({number, std::vector<Note>(notes.begin(), notes.end())});
  }
  return out;
}

}  // namespace zelkor::audio
