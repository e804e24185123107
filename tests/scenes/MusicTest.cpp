// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// A Standard MIDI File read just far enough to time it and to pair its notes.
struct MidiEvent {
  // Absolute time since the start of the track, summed from the delta times stored in the file.
  std::uint32_t tick;
  int status;  // 0xff for meta events, 0xf0/0xf7 for system exclusive
  int meta;    // meta type, or -1
  QByteArray data;
};
struct MidiTrack {
  std::vector<MidiEvent> events;
};
// An empty error means the whole file was read. After a failure the fields and tracks read before
// it remain, so check error first.
struct MidiFile {
  int format = -1;
  int division = 0;
  std::vector<MidiTrack> tracks;
  QString error;
};

// A cursor over the bytes from at up to, not including, end. Reading too far gives 0 or an empty
// array and clears ok_ for good, so callers can read several values and check Ok() once. It keeps
// a reference, so the byte array must outlive it.
class Reader {
 public:
  Reader(const QByteArray& b, qsizetype at, qsizetype end) : b_(b), at_(at), end_(end) {}
  bool AtEnd() const { return at_ >= end_; }
  bool Ok() const { return ok_; }
  int Byte() {
    if (at_ >= end_) {
      ok_ = false;
      return 0;
    }
    return static_cast<unsigned char>(b_[at_++]);
  }
  // The end gives -1, which has bit 0x80 set. Parse therefore takes it for a status byte and calls
  // Byte(), which records the failure.
  int Peek() const { return at_ < end_ ? static_cast<unsigned char>(b_[at_]) : -1; }
  std::uint32_t Big(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      v = (v << 8) | Byte();
    }
    return v;
  }
  // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81 0x48 gives
  // 128 + 72 = 200. A fourth byte that still has its top bit set is an error.
  std::uint32_t VarLen() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = Byte();
      v = (v << 7) | (c & 0x7f);
      if (!(c & 0x80)) {
        return v;
      }
    }
    ok_ = false;
    return v;
  }
  QByteArray Take(std::uint32_t n) {
    if (at_ + n > end_) {
      ok_ = false;
      return {};
    }
    at_ += n;
    return b_.mid(at_ - n, n);
  }

 private:
  const QByteArray& b_;
  qsizetype at_;
  qsizetype end_;
  bool ok_ = true;
};

// Walks the header and then as many tracks as it announces. The failing returns use the comma
// operator: they set the error, then return f.
MidiFile Parse(const QByteArray& bytes) {
  MidiFile f;
  Reader head(bytes, 0, bytes.size());
  if (head.Take(4) != "MThd" || head.Big(4) != 6) {
    return f.error = "no MThd", f;
  }
  f.format = static_cast<int>(head.Big(2));
  const int count = static_cast<int>(head.Big(2));
  f.division = static_cast<int>(head.Big(2));
  // The header takes 14 bytes: 4 of name, 4 of length and the 6 checked above.
  qsizetype at = 14;
  for (int t = 0; t < count; ++t) {
    Reader chunk(bytes, at, bytes.size());
    if (chunk.Take(4) != "MTrk") {
      return f.error = "no MTrk", f;
    }
    const std::uint32_t length = chunk.Big(4);
    if (at + 8 + length > static_cast<std::uint32_t>(bytes.size())) {
      return f.error = "track runs past the end", f;
    }
    // This reader ends with its own track, so a damaged event cannot run on into the next chunk.
    Reader r(bytes, at + 8, at + 8 + length);
    MidiTrack track;
    std::uint32_t tick = 0;
    int running = 0;
    while (!r.AtEnd() && r.Ok()) {
      tick += r.VarLen();
      // An event may leave out its status byte and reuse the previous channel message's: after 90
      // 3C 40, a delta time followed by 3E 40 is another 0x90 event. Since running starts at 0, a
      // track that opens with a data byte is rejected.
      int status = r.Peek() & 0x80 ? r.Byte() : running;
      if (!(status & 0x80)) {
        return f.error = "data byte without status", f;
      }
      MidiEvent e{tick, status, -1, {}};
      if (status == 0xff) {
        e.meta = r.Byte();
        e.data = r.Take(r.VarLen());
      } else if (status == 0xf0 || status == 0xf7) {
        e.data = r.Take(r.VarLen());
      } else {
        running = status;
        const int kind = status & 0xf0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        e.data = r.Take(kind == 0xc0 || kind == 0xd0 ? 1 : 2);
      }
      track.events.push_back(e);
    }
    // The last event may hold filler zeros after a short read, so the whole track is dropped.
    if (!r.Ok()) {
      return f.error = "truncated event", f;
    }
    f.tracks.push_back(std::move(track));
    at += 8 + length;
  }
  if (at != bytes.size()) {
    f.error = "bytes after the last track";
  }
  return f;
}

// A data byte of an event, 0 to 255.
int U8(const QByteArray& data, int i) { return static_cast<unsigned char>(data[i]); }

// An unreadable file gives an empty array, which Parse reports as "no MThd", so SetUp fails.
QByteArray Music() {
  QFile file(QStringLiteral(ZELKOR_MIDI_FILE));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Music : public testing::Test {
 protected:
  void SetUp() override {
    // Inside the class the bare name Music means the fixture itself; the leading :: reaches the
    // function.
    midi_ = Parse(::Music());
    // These are fatal, so no test body runs without a first track to index.
    ASSERT_TRUE(midi_.error.isEmpty()) << midi_.error.toStdString();
    ASSERT_FALSE(midi_.tracks.empty());
  }
  MidiFile midi_;
};

TEST_F(Music, IsAMultiTrackFileWhoseTracksAllEndTogether) {
  EXPECT_EQ(midi_.format, 1);
  EXPECT_GT(midi_.division, 0);
  EXPECT_LT(midi_.division, 0x8000);  // ticks a quarter, not SMPTE time
  std::uint32_t end = 0;
  for (const MidiTrack& t : midi_.tracks) {
    ASSERT_FALSE(t.events.empty());
    const MidiEvent& last = t.events.back();
    EXPECT_EQ(last.meta, 0x2f) << "a track does not close with end-of-track";
    for (size_t i = 0; i + 1 < t.events.size(); ++i) {
      EXPECT_NE(t.events[i].meta, 0x2f);
    }
    if (end == 0) {
      end = last.tick;
    }
    EXPECT_EQ(last.tick, end) << "tracks of different lengths would make the loop stumble";
  }
}

TEST_F(Music, LastsBetweenFortyAndNinetySecondsAndEndsOnABarLine) {
  // The tempo map and the metre of the first track.
  std::map<std::uint32_t, std::uint32_t> tempo{{0, 500000}};
  // The metre is 4/4 unless an event changes it, and the last such event counts. The denominator
  // is stored as a power of two, so 6/8 arrives as 6 and 3.
  int numerator = 4, denominatorPower = 2;
  for (const MidiEvent& e : midi_.tracks[0].events) {
    if (e.meta == 0x51 && e.data.size() == 3) {
      // Microseconds a quarter note, high byte first: 07 A1 20 is 500000. An event at tick 0
      // replaces the default entry.
      tempo[e.tick] = (static_cast<unsigned char>(e.data[0]) << 16) |
                      (static_cast<unsigned char>(e.data[1]) << 8) |
                      static_cast<unsigned char>(e.data[2]);
    }
    if (e.meta == 0x58 && e.data.size() == 4) {
      numerator = U8(e.data, 0);
      denominatorPower = U8(e.data, 1);
    }
  }
  const std::uint32_t end = midi_.tracks[0].events.back().tick;
  double seconds = 0;
  // Each tempo holds until the next change or the end of the track. With 480 ticks a quarter, 960
  // ticks at 500000 last one second.
  for (auto it = tempo.begin(); it != tempo.end() && it->first < end; ++it) {
    const auto next = std::next(it);
    const std::uint32_t until = next == tempo.end() ? end : std::min(end, next->first);
    seconds += (until - it->first) * (it->second / 1e6) / midi_.division;
  }
  EXPECT_GE(seconds, 40.0);
  EXPECT_LE(seconds, 90.0);
  // The products are taken before the shift: 3/4 at 480 ticks a quarter gives 480 * 4 * 3 >> 2 =
  // 1440 ticks a bar.
  const std::uint32_t bar = midi_.division * 4 * numerator >> denominatorPower;
  EXPECT_EQ(end % bar, 0u) << "the piece should end on a bar line so the restart keeps time";
}

TEST_F(Music, EveryNoteEndsBeforeTheTrackDoesAndVelocitiesStayModest) {
  int notes = 0;
  std::map<int, int> programs;  // channel -> program
  for (const MidiTrack& t : midi_.tracks) {
    // Starts afresh for each track, so a note must be released in the track that struck it.
    std::map<std::pair<int, int>, int> sounding;  // (channel, key) -> how many
    for (const MidiEvent& e : t.events) {
      const int kind = e.status & 0xf0;
      const int channel = e.status & 0x0f;
      if (kind == 0xc0) {
        programs[channel] = U8(e.data, 0);
      }
      // Meta and system exclusive events have kind 0xf0 and are skipped here, before their data is
      // read as key and velocity.
      if (kind != 0x80 && kind != 0x90) {
        continue;
      }
      const int key = U8(e.data, 0);
      const int velocity = U8(e.data, 1);
      // A note-on with velocity 0 counts as a release.
      if (kind == 0x90 && velocity > 0) {
        // The old count is compared before the step: 0 when a key is struck, 1 when it is
        // released.
        EXPECT_EQ(sounding[std::make_pair(channel, key)]++, 0)
            << "key " << key << " struck twice at " << e.tick;
        EXPECT_LE(velocity, 100) << "too loud under the shot sounds";
        ++notes;
      } else {
        EXPECT_EQ(sounding[std::make_pair(channel, key)]--, 1)
            << "key " << key << " released unheld";
      }
    }
    for (const auto& [note, held] : sounding) {
      EXPECT_EQ(held, 0) << "key " << note.second << " on channel " << note.first << " hangs";
    }
  }
  EXPECT_GT(notes, 200);
  // Every melodic channel chooses its General MIDI instrument; channel 10 is percussion.
  std::set<int> used;
  // A second pass, because a channel's program may be set in a later track than its notes.
  for (const MidiTrack& t : midi_.tracks) {
    for (const MidiEvent& e : t.events) {
      // Channels are stored from 0, so percussion channel 10 is 9 here.
      if ((e.status & 0xf0) == 0x90 && (e.status & 0x0f) != 9) {
        used.insert(e.status & 0x0f);
      }
    }
  }
  for (int channel : used) {
    EXPECT_TRUE(programs.count(channel)) << "channel " << channel;
  }
}

}  // namespace
