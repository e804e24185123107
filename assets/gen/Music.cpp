// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/Music.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "assets/gen/Sink.h"
#include "engine/Files.h"

// "Harbour Lights", the game's own tune: a sea shanty in D minor and 6/8 that wanders to F major
// in its middle part and ends on the dominant so that the restart from the top follows
// naturally. It plays under the shot sounds, so every voice stays at a modest velocity.
namespace zelkor::gen {
namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBar = 6 * kEighth;  // 6/8
// A dotted quarter at 88 a minute: a quarter lasts 60 / 132 s.
constexpr std::uint32_t kMicrosPerQuarter = 454545;

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) {
    out += static_cast<char>(v);
  }
  return out;
}

// One MIDI event at an absolute time. At the same tick, notes end before controllers change
// and before new notes start, so nothing is left hanging or cut short at a boundary.
struct Event {
  int tick;
  int order;  // 0 note off, 1 meta or controller, 2 note on
  QByteArray bytes;
};

// A track of a Standard MIDI File, written with delta times and closed by its end-of-track.
class Track {
 public:
  explicit Track(int channel) : channel_(channel) {}

  void Meta(int tick, int type, const QByteArray& data) {
    QByteArray b;
    b += '\xff';
    b += static_cast<char>(type);
    b += VarLen(static_cast<std::uint32_t>(data.size()));
    b += data;
    events_.push_back({tick, 1, b});
  }
  void Name(const QString& name) { Meta(0, 0x03, name.toLatin1()); }
  void Program(int program) { Channel(0, 0xC0, Bytes({program})); }
  void Controller(int tick, int controller, int value) {
    Channel(tick, 0xB0, Bytes({controller, value}));
  }
  void Note(int start, int length, int key, int velocity) {
    events_.push_back({start, 2, Status(0x90) + Bytes({key, velocity})});
    events_.push_back({start + length, 0, Status(0x80) + Bytes({key, 64})});
  }

  QByteArray Encode(int endTick) {
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray body;
    int now = 0;
    for (const Event& e : events_) {
      body += VarLen(static_cast<std::uint32_t>(e.tick - now));
      body += e.bytes;
      now = e.tick;
    }
    body += VarLen(static_cast<std::uint32_t>(std::max(0, endTick - now)));
    body += QByteArray("\xff\x2f\x00", 3);
    return "MTrk" + BigEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
  }

  static QByteArray BigEndian(std::uint32_t v, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) {
      out += static_cast<char>((v >> (8 * i)) & 0xff);
    }
    return out;
  }

 private:
  static QByteArray VarLen(std::uint32_t v) {
    QByteArray out;
    out += static_cast<char>(v & 0x7f);
    while (v >>= 7) {
      out.prepend(static_cast<char>(0x80 | (v & 0x7f)));
    }
    return out;
  }
  QByteArray Status(int kind) const { return QByteArray(1, static_cast<char>(kind | channel_)); }
  void Channel(int tick, int kind, const QByteArray& data) {
    events_.push_back({tick, 1, Status(kind) + data});
  }

  int channel_;
  std::vector<Event> events_;
};

// "A4" -> 69, "C#5" -> 73, "Bb5" -> 82.
int Key(const QString& name) {
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int key = semitone[name[0].toLatin1() - 'A'];
  int at = 1;
  if (name[at] == '#') {
    ++key;
    ++at;
  } else if (name[at] == 'b') {
    --key;
    ++at;
  }
  return key + 12 * (name.mid(at).toInt() + 1);
}

// A line of melody: "A4/2 D5/1 r/1" gives each note (or rest, "r") its length in eighths.
struct Played {
  int offset;  // in eighths from the start of the line
  int length;  // in eighths
  int key;     // -1 for a rest
};
std::vector<Played> Line(const QString& text) {
  std::vector<Played> out;
  int at = 0;
  for (const QString& token : text.split(' ', Qt::SkipEmptyParts)) {
    const QStringList parts = token.split('/');
    const int length = parts[1].toInt();
    out.push_back({at, length, parts[0] == "r" ? -1 : Key(parts[0])});
    at += length;
  }
  return out;
}

// Chords by name, as a root in the bass octave and the notes of the triad above it.
struct Chord {
  int root;
  int third;
  int fifth;
};
Chord ChordOf(const QString& name) {
  const bool minor = name.endsWith('m');
  const int root = Key(QString(minor ? name.chopped(1) : name) + "2");
  return {root, root + (minor ? 3 : 4), root + 7};
}

// Bars of the tune, one chord a bar.
const QStringList kIntroChords = {"Dm", "C", "Dm", "A"};
const QStringList kVerseChords = {"Dm", "Dm", "C", "C", "Dm", "Bb", "C", "A"};
const QStringList kVerseHomeChords = {"Dm", "Dm", "C", "C", "Dm", "Bb", "C", "Dm"};
const QStringList kChorusChords = {"F", "F", "C", "C", "Bb", "F", "Gm", "A"};

const char kVerse[] =
    "A4/2 D5/1 D5/2 E5/1  F5/2 E5/1 D5/2 A4/1  G4/2 C5/1 C5/2 D5/1  E5/2 D5/1 C5/2 E5/1 "
    "D5/2 F5/1 A5/2 F5/1  D5/2 F5/1 Bb5/2 A5/1  G5/2 E5/1 C5/2 E5/1  E5/3 C#5/2 A4/1";
const char kVerseHome[] =
    "A4/2 D5/1 D5/2 E5/1  F5/2 E5/1 D5/2 A4/1  G4/2 C5/1 C5/2 D5/1  E5/2 D5/1 C5/2 E5/1 "
    "D5/2 F5/1 A5/2 F5/1  D5/2 F5/1 Bb5/2 A5/1  G5/2 E5/1 C5/2 E5/1  D5/4 r/2";
const char kChorus[] =
    "A5/2 A5/1 A5/2 G5/1  F5/2 G5/1 A5/3  G5/2 G5/1 G5/2 F5/1  E5/2 F5/1 G5/3 "
    "F5/2 F5/1 D5/2 F5/1  A5/2 G5/1 F5/2 A5/1  G5/2 Bb5/1 A5/2 G5/1  E5/2 F5/1 E5/2 C#5/1";
const char kCoda[] = "D5/6  E5/6  F5/3 E5/3  C#5/3 E5/3";

// General MIDI programs (counted from 0) and the channels the voices play on.
enum Voice { kLead, kFlute, kBass, kGuitar, kStrings, kBells, kDrums, kVoices };
struct VoiceSetup {
  const char* name;
  int channel;
  int program;
  int volume;
  int pan;
};
const VoiceSetup kSetup[kVoices] = {
    {"Accordion", 0, 21, 92, 54},    {"Flute", 1, 73, 90, 76},   {"Acoustic bass", 2, 32, 100, 64},
    {"Nylon guitar", 3, 24, 84, 44}, {"Strings", 4, 48, 70, 84}, {"Glockenspiel", 5, 9, 60, 70},
    {"Percussion", 9, 0, 80, 64},
};

class Arranger {
 public:
  Arranger() {
    for (int v = 0; v < kVoices; ++v) {
      tracks_.emplace_back(kSetup[v].channel);
      Track& t = tracks_.back();
      t.Name(kSetup[v].name);
      if (v != kDrums) {
        t.Program(kSetup[v].program);
      }
      t.Controller(0, 7, kSetup[v].volume);
      t.Controller(0, 10, kSetup[v].pan);
      t.Controller(0, 91, 40);  // a little reverb, as from a harbour wall
    }
  }

  // Plays a melody line from the current bar; `transpose` in semitones; notes are held for
  // most of their length so repeated notes are heard apart.
  void Melody(Voice voice, const char* line, int velocity, int transpose = 0) {
    for (const Played& n : Line(line)) {
      if (n.key < 0) {
        continue;
      }
      const int accent = n.offset % 3 == 0 ? 6 : 0;  // the two beats of a 6/8 bar
      tracks_[voice].Note(bar_ * kBar + n.offset * kEighth, n.length * kEighth - 24,
                          n.key + transpose, velocity + accent);
    }
  }

  // The accompaniment under a run of bars, moving the current bar past them.
  void Accompany(const QStringList& chords, bool strings, bool tambourine) {
    for (const QString& name : chords) {
      const Chord c = ChordOf(name);
      const int start = bar_ * kBar;
      // Bass: root and fifth on the two beats.
      Bass(start, c.root, 68);
      Bass(start + 3 * kEighth, c.fifth - 12 < 36 ? c.fifth : c.fifth - 12, 58);
      // Guitar: the "pah-pah" after each beat.
      for (int e : {1, 2, 4, 5}) {
        for (int key : {c.root + 12, c.third + 12, c.fifth + 12}) {
          tracks_[kGuitar].Note(start + e * kEighth, kEighth - 40, key, e == 1 || e == 4 ? 46 : 38);
        }
      }
      if (strings) {
        for (int key : {c.third + 12, c.fifth + 12, c.root + 24}) {
          tracks_[kStrings].Note(start, kBar - 30, key, 32);
        }
      }
      Drum(start, 36, 52);
      const bool lastBar = &name == &chords.back();
      if (lastBar) {
        // A roll down the toms leads into the next part, and from the end back to the top.
        const int roll[3][2] = {{3, 50}, {4, 47}, {5, 45}};  // eighth, tom: high to low
        for (const auto& [eighth, tom] : roll) Drum(start + eighth * kEighth, tom, 38 + 4 * eighth);
      } else {
        Drum(start + 3 * kEighth, 36, 40);
        if (tambourine) {
          Drum(start + 3 * kEighth, 54, 30);
        }
      }
      for (int e = 0; e < 6; ++e) {
        Drum(start + e * kEighth, 70, e % 3 == 0 ? 34 : 24);
      }
      ++bar_;
    }
  }

  void Rewind(int bars) { bar_ -= bars; }
  int Bars() const { return bar_; }

  QByteArray File() {
    Track conductor(0);
    conductor.Name("Harbour Lights");
    conductor.Meta(0, 0x51, Track::BigEndian(kMicrosPerQuarter, 3));
    conductor.Meta(0, 0x58, QByteArray("\x06\x03\x0c\x08", 4));  // 6/8
    conductor.Meta(0, 0x59, QByteArray("\xff\x01", 2));          // D minor
    const int end = bar_ * kBar;
    QByteArray smf = "MThd" + Track::BigEndian(6, 4) + Track::BigEndian(1, 2) +
                     Track::BigEndian(static_cast<std::uint32_t>(tracks_.size() + 1), 2) +
                     Track::BigEndian(kTicksPerQuarter, 2);
    smf += conductor.Encode(end);
    for (Track& t : tracks_) {
      smf += t.Encode(end);
    }
    return smf;
  }

 private:
  void Bass(int tick, int key, int velocity) {
    tracks_[kBass].Note(tick, 3 * kEighth - 30, key, velocity);
  }
  void Drum(int tick, int key, int velocity) {
    tracks_[kDrums].Note(tick, kEighth / 2, key, velocity);
  }

  std::vector<Track> tracks_;
  int bar_ = 0;
};

// The verses carry the lead a little harder and the fuller choruses a little softer, so the
// piece keeps about one loudness from its first bars on and its peaks stay clear of full
// scale at the gain that sets it beside the shot sounds.
QByteArray HarbourLights() {
  Arranger a;
  a.Accompany(kIntroChords, false, false);

  a.Melody(kLead, kVerse, 72);
  a.Accompany(kVerseChords, false, false);

  a.Melody(kLead, kVerseHome, 72);
  a.Melody(kBells, kVerseHome, 34, 12);
  a.Accompany(kVerseHomeChords, false, true);

  a.Melody(kFlute, kChorus, 60);
  a.Accompany(kChorusChords, true, true);

  a.Melody(kLead, kChorus, 56);
  a.Melody(kFlute, kChorus, 48, 12);
  a.Accompany(kChorusChords, true, true);

  a.Melody(kLead, kVerse, 62);
  a.Melody(kFlute, kVerse, 42, 12);
  a.Accompany(kVerseChords, true, true);

  // The coda settles on the dominant, which the verse's first bar resolves when the tune
  // starts again.
  a.Melody(kFlute, kCoda, 58);
  a.Accompany(kIntroChords, true, false);
  return a.File();
}

}  // namespace

void GenerateMusic(Sink& sink) {
  sink.AddLooseFile(QString::fromLatin1(zelkor::kMusicFileName), HarbourLights());
}

}  // namespace zelkor::gen
