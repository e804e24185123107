// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Pieces.h"
#include "audio/Midi.h"
#include "audio/Smf.h"

namespace zelkor::audio {
namespace {

using namespace testing;

// Feeds byte arrays built in memory to IsPlayableMidiFile and compares the answers with a table,
// then compares the list from SoundfontCandidates with fixed paths. The builders assemble pieces
// from Track and Header, varying the track count or the event count while the rest stays playable.
// The soundfont tests share the process environment: they change SDL_SOUNDFONTS before the call,
// and the fixture removes it afterwards.
Track OneNote() { return std::move(Track().NoteOn(0, 60).NoteOff(480, 60).End()); }

// A format-1 file of `count` tracks of one note each.
QByteArray Tracks(int count) {
  // The header must announce exactly as many tracks as the loop appends, or the file would be
  // refused for missing tracks and not for their number.
  QByteArray file = Header(1, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) file += OneNote().Chunk();
  return file;
}

// A piece of one track of `count` events in all, its end included, a second long.
QByteArray Events(int count) {
  Track track;
  track.NoteOn(0, 60);
  // Starting at 2 leaves room for the note-on before and the end after: a count of 5 gives 1 + 3 +
  // 1 events. A count below 2 still gives two.
  for (int i = 2; i < count; ++i) track.Event(0, {0x80, 60, 0});
  // The other events have delta 0, so this delta alone gives the piece its length, well above what
  // is too short to play.
  return MidiFile(track.End(kTicksPerSecond));
}

TEST(IsPlayableMidiFile, TellsPlayableFilesFromTheRest) {
  const QByteArray good = MidiFile(OneNote());
  struct Case {
    const char* name;
    QByteArray data;
    bool playable;
  };
  // Lengths are in ticks, so the tempo decides how long they last. With no tempo event 192 ticks
  // are 0.2 seconds and pass, while 3 ticks are about 3 milliseconds and fail. The tempo bytes 00
  // C3 50 are 50,000 microseconds a beat instead of 500,000, so 960 ticks, two beats, last 0.1
  // seconds and fail too.
  const Case cases[] = {
      {"one note", good, true},
      {"a note that never ends", MidiFile(Track().NoteOn(0, 60).End(960)), true},
      {"running status, also across a meta event",
       MidiFile(Track()
                    .NoteOn(0, 60)
                    .Event(240, {62, 100})
                    .Event(0, {0xFF, 0x01, 0x02, 'h', 'i'})
                    .Event(240, {60, 0})
                    .Event(0, {62, 0})
                    .End()),
       true},
      {"format 1, a tempo track and a note track, an unknown chunk between",
       Header(1, 2) + Track().Event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}).End().Chunk() +
           Chunk("XFIH", "anything") + OneNote().Chunk(),
       true},
      {"system exclusive and a program change",
       MidiFile(Track()
                    .Event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
                    .Event(0, {0xC0, 0x30})
                    .NoteOn(0, 60)
                    .End(480)),
       true},
      {"empty", QByteArray(), false},
      {"text", QByteArray("This is not a MIDI file, only words.\n"), false},
      {"a WAVE file", WaveFile({1, 2, 3}), false},
      {"header only", Header(0, 1), false},
      {"cut off in the track", good.left(good.size() - 3), false},
      {"track without an end", MidiFile(Track().NoteOn(0, 60).NoteOff(480, 60)), false},
      {"only meta events: nothing to hear",
       MidiFile(Track().Event(0, {0xFF, 0x03, 0x01, 'x'}).End(960)), false},
      {"notes but no length: it would restart at once, over and over",
       MidiFile(Track().NoteOn(0, 60).NoteOff(0, 60).End()), false},
      {"the longest track gives the length",
       Header(1, 2) + Track().NoteOn(0, 60).End().Chunk() + Track().End(480).Chunk(), true},
      {"a note-on of velocity 0 is a note-off", MidiFile(Track().Event(0, {0x90, 60, 0}).End()),
       false},
      {"fewer tracks than announced", Header(1, 2) + OneNote().Chunk(), false},
      {"zero tracks", Header(0, 0) + OneNote().Chunk(), false},
      {"format 3", Header(3, 1) + OneNote().Chunk(), false},
      {"time-code division", Header(0, 1, 0xE728) + OneNote().Chunk(), false},
      {"data byte with no status", MidiFile(Track().Event(0, {60, 100}).End()), false},
      {"data byte with its top bit set", MidiFile(Track().Event(0, {0x90, 0x80, 100}).End()),
       false},
      {"meta length past the track",
       MidiFile(Track().NoteOn(0, 60).Event(0, {0xFF, 0x01, 0x40, 'x'})), false},
      {"delta time longer than four bytes",
       Header(0, 1) +
           Chunk("MTrk", QByteArray("\x81\x80\x80\x80\x00\x90\x3C\x64\x00\xFF\x2F\x00", 12)),
       false},
      {"bytes after the last track are ignored", good + QByteArray("MTrk\x7F\xFF\xFF\xFF", 8),
       true},
      {"the announced track, then a chunk whose length runs far past the end",
       MidiFile(OneNote()) + QByteArray("MTrk\x7F\xFF\xFF\xFF", 8), true},
      {"as many tracks as the synthesizer's player plays", Tracks(127), true},
      {"one more: the player would play none", Tracks(128), false},
      {"a fifth of a second", MidiFile(Track().NoteOn(0, 60).End(kTicksPerSecond / 5)), true},
      {"a few ticks: restarted at every buffer",
       MidiFile(Track().NoteOn(0, 60).NoteOff(3, 60).End()), false},
      {"a second at the default tempo, but ten times as fast",
       MidiFile(Track()
                    .Event(0, {0xFF, 0x51, 0x03, 0x00, 0xC3, 0x50})
                    .NoteOn(0, 60)
                    .NoteOff(kTicksPerSecond, 60)
                    .End()),
       false},
      {"a tempo of zero",
       MidiFile(Track().Event(0, {0xFF, 0x51, 0x03, 0, 0, 0}).NoteOn(0, 60).End(960)), false},
      {"as many events as the player is given", Events(kMostEvents), true},
      {"one more", Events(kMostEvents + 1), false},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch, and the name tells which row failed.
    EXPECT_EQ(IsPlayableMidiFile(c.data), c.playable) << c.name;
  }
}

class SoundfontSearch : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a value left here would reach the tests that
  // run later.
  void TearDown() override { unsetenv("SDL_SOUNDFONTS"); }
};

// Vectors compare element by element, so the order of these paths is part of what is tested.
const std::vector<std::string> kDebianSoundfonts = {"/usr/share/sounds/sf2/default-GM.sf2",
                                                    "/usr/share/sounds/sf3/default-GM.sf3",
                                                    "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

TEST_F(SoundfontSearch, TriesTheSystemSoundfontsWhenTheVariableIsUnset) {
  // TearDown runs only after a test, so a value inherited from the shell has to be removed here.
  unsetenv("SDL_SOUNDFONTS");
  EXPECT_EQ(SoundfontCandidates(), kDebianSoundfonts);
}

TEST_F(SoundfontSearch, TheVariablesEntriesReplaceTheSystemSoundfonts) {
  // Both the colon and the semicolon separate entries, and the empty entry between the two colons
  // is dropped: four fields give three paths, in their order. The final 1 overwrites a value
  // already set.
  setenv("SDL_SOUNDFONTS", "/a/one.sf2::/b/two.sf3;/c/three.sf2", 1);
  const std::vector<std::string> expected = {"/a/one.sf2", "/b/two.sf3", "/c/three.sf2"};
  EXPECT_EQ(SoundfontCandidates(), expected);
}

TEST_F(SoundfontSearch, AnEmptyVariableCountsAsUnset) {
  // The variable now exists but holds no text, a different state from the removed one above, and
  // the same list must come back.
  setenv("SDL_SOUNDFONTS", "", 1);
  EXPECT_EQ(SoundfontCandidates(), kDebianSoundfonts);
}

}  // namespace
}  // namespace zelkor::audio
