// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <vector>

#include "Pieces.h"
#include "Soundfonts.h"
#include "Streams.h"
#include "audio/Smf.h"
#include "audio/SoundfontCheck.h"

namespace zelkor::audio {
namespace {

using namespace testing;

// The presets the piece of these events on `channel` (then one note there) can select.
PiecePresets PresetsOf(int channel, std::initializer_list<std::initializer_list<uint8_t>> events) {
  Track track;
  // Delta 0 puts these events at the very start, ahead of the note, in the order given; a bank
  // select therefore has to be listed before its program change.
  for (const auto& event : events) track.Event(0, event);
  // The channel goes into the low four bits of the status byte, so it must be 0 to 15: channel 9
  // gives 0x99. Track::NoteOn would not do, since it writes channel 0.
  track.Event(0, {static_cast<uint8_t>(0x90 | channel), 60, 100});
  // The second between the two notes events gives the piece a length; without it the piece would
  // be refused as unplayable.
  track.Event(kTicksPerSecond, {static_cast<uint8_t>(0x80 | channel), 60, 0});
  PiecePresets presets;
  // One call both checks the piece and fills in the presets; null means playable. A failure is
  // reported here, but the function still returns what it has.
  EXPECT_EQ(WhyNotPlayable(MidiFile(track.End()), presets), nullptr);
  return presets;
}

const char* Check(const Pieces& soundfont, const PiecePresets& piece) {
  // Declared before the file, so it is destroyed after it: the file is closed before its directory
  // is removed. The text returned outlives both, so it must not depend on either.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sparse.sf2"));
  EXPECT_TRUE(WriteSparse(path, soundfont));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return WhyNotLoaded(file, piece);
}

// Two instruments: the small sample, and the claimed one.
std::vector<std::vector<Zone>> TwoInstruments() {
  // Instrument 0 plays sample 0 and instrument 1 plays sample 1, so the argument of Plays also
  // picks the sample.
  return {{Zone{{{kSampleModes, 1}, {kSampleId, 0}}}}, {Zone{{{kSampleModes, 1}, {kSampleId, 1}}}}};
}
Zone Plays(uint16_t instrument) {
  // The SoundFont format wants the key range first and the instrument last in a zone. The index is
  // not checked, so a zone can name an instrument that does not exist.
  return Zone{{{kKeyRange, Range(0, 127)}, {kInstrument, instrument}}};
}

// Preset 0:0 on the small sample, and the preset given on the claimed one.
Pieces HugeIn(PresetNumber preset) {
  // 60,000,000 points of 2 bytes are 120 MB, over the 96 MB limit. Preset 0:0 stays on the small
  // sample, so the result depends on whether the piece can select the other preset.
  return SparseSoundfontOf({{0, 0}, preset}, {{Plays(0)}, {Plays(1)}}, TwoInstruments(),
                           {60'000'000});
}

// A short stream whose last page says it decodes to `frames` frames, as the decoder reads it.
QByteArray Claiming(int64_t frames) {
  // Static, so the encoding is done once and later calls change only a copy's claimed length.
  static const QByteArray second = Encoded(44100);
  const size_t last = PagesOf(second).size() - 1;
  // Only the last page is changed, because the granule position there gives the stream's total
  // length; the audio itself stays short.
  return WithPages(
      second, [last](size_t i, const PagePlace&) { return i == last; }, SetGranule(frames));
}
QByteArray Short() {
  // Encoded once; the lists of more than a thousand samples are copies of this one array.
  static const QByteArray stream = Encoded(100);
  return stream;
}

TEST(SoundfontCheck, RefusesOnlyTheSamplesThePieceCanSelect) {
  const char* kTooLarge = "has larger samples for the piece than the game gives memory for (96 MB)";
  // With no events before its note, the piece leaves the channels on the presets they start with.
  const PiecePresets plain = PresetsOf(0, {});
  struct Case {
    const char* name;
    Pieces soundfont;
    PiecePresets piece;
    const char* why;
  };
  // The sizes lie on either side of 96 MB. 45,000,000 points take 90 MB at 2 bytes each and pass,
  // but 135 MB with a third byte. Two streams of about 30,000,000 frames are 60 MB each, so only
  // their sum of 120 MB is too large. A row with HugeIn is refused only when its events, or the
  // presets channels start on, reach the preset named.
  const Case cases[] = {
      {"small soundfont",
       {{SoundfontOf({{0, 0}}, {{Plays(0)}}, OneInstrument()), 0}},
       plain,
       nullptr},
      {"120 MB sample in the preset every channel starts on",
       SparseSoundfontOf({{0, 0}}, {{Plays(1)}}, TwoInstruments(), {60'000'000}), plain, kTooLarge},
      {"90 MB sample there",
       SparseSoundfontOf({{0, 0}}, {{Plays(1)}}, TwoInstruments(), {45'000'000}), plain, nullptr},
      {"the same with 24-bit low bytes: 135 MB",
       SparseSoundfontOf({{0, 0}}, {{Plays(1)}}, TwoInstruments(), {45'000'000, 1, true}), plain,
       kTooLarge},
      {"90 MB sample named by two zones of two presets, counted once",
       SparseSoundfontOf({{0, 0}, {0, 5}}, {{Plays(1)}, {Plays(1), Plays(1)}}, TwoInstruments(),
                         {45'000'000}),
       PresetsOf(0, {{0xC0, 5}}), nullptr},
      {"huge sample in a program the piece never selects", HugeIn({0, 5}), plain, nullptr},
      {"the piece selects that program", HugeIn({0, 5}), PresetsOf(0, {{0xC0, 5}}), kTooLarge},
      {"in the drum kit the tenth channel starts on", HugeIn({128, 0}), plain, kTooLarge},
      {"in drum kit 3, selected on the tenth channel", HugeIn({128, 3}), PresetsOf(9, {{0xC9, 3}}),
       kTooLarge},
      {"program 3 on a melodic channel is not the drum kit", HugeIn({128, 3}),
       PresetsOf(0, {{0xC0, 3}}), nullptr},
      {"bank 8 selected with program 3", HugeIn({8, 3}), PresetsOf(0, {{0xB0, 0, 8}, {0xC0, 3}}),
       kTooLarge},
      {"program 3 without the bank", HugeIn({8, 3}), PresetsOf(0, {{0xC0, 3}}), nullptr},
      {"bank 8 missing: the synthesizer falls back to bank 0's program 3", HugeIn({0, 3}),
       PresetsOf(0, {{0xB0, 0, 8}, {0xC0, 3}}), kTooLarge},
      {"a system-exclusive message may make any channel a drum channel", HugeIn({128, 3}),
       PresetsOf(0, {{0xF0, 2, 0x41, 0xF7}, {0xC0, 3}}), kTooLarge},
      {"a compressed sample whose stream says it decodes to 120 MB",
       {{CompressedSoundfontOf({{0, 0}}, {{Plays(1)}}, {Claiming(60'000'000)}), 0}},
       plain,
       kTooLarge},
      {"to 90 MB",
       {{CompressedSoundfontOf({{0, 0}}, {{Plays(1)}}, {Claiming(45'000'000)}), 0}},
       plain,
       nullptr},
      {"two of 60 MB each",
       {{CompressedSoundfontOf({{0, 0}}, {{Plays(1)}},
                               {Claiming(30'000'000), Claiming(30'000'001)}),
         0}},
       plain,
       kTooLarge},
      {"compressed bytes that are no stream",
       SparseSoundfontOf({{0, 0}}, {{Plays(1)}}, TwoInstruments(), {5'000'000, 0x11}), plain,
       "has a compressed sample whose length the game cannot tell"},
      {"one compressed sample more than the game decodes",
       {{CompressedSoundfontOf(
             {{0, 0}}, {{Plays(1)}},
             std::vector<QByteArray>(static_cast<size_t>(kMostCompressedSamples) + 1, Short())),
         0}},
       plain,
       "has more compressed samples for the piece than the game decodes (1,024)"},
      {"as many as it decodes",
       {{CompressedSoundfontOf(
             {{0, 0}}, {{Plays(1)}},
             std::vector<QByteArray>(static_cast<size_t>(kMostCompressedSamples), Short())),
         0}},
       plain,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* why = Check(c.soundfont, c.piece);
    // Null, meaning no objection, becomes an empty text on both sides, so the comparison is by
    // content and a mismatch prints readable text.
    EXPECT_STREQ(why == nullptr ? "" : why, c.why == nullptr ? "" : c.why);
  }
}

// Tables that do not add up are the synthesizer's to refuse, and indices past a table's end name
// nothing: neither is read past, and neither is refused by the check.
TEST(SoundfontCheck, LeavesTablesThatDoNotAddUpToTheSynthesizer) {
  const Pieces huge = SparseSoundfontOf({{0, 0}}, {{Plays(1)}}, TwoInstruments(), {60'000'000});
  const PiecePresets plain = PresetsOf(0, {});
  // The undamaged soundfont must be refused first; otherwise a null below would not show that the
  // damage made the difference.
  ASSERT_NE(Check(huge, plain), nullptr);
  Pieces odd_phdr = huge;
  QByteArray& pdta = odd_phdr.back().first;
  // The size field follows the four letters of the name. A preset header takes 38 bytes, so one
  // preset and the terminal record make 76; 77 is no whole number of records. Only the stated size
  // changes, not the data.
  pdta.replace(pdta.indexOf("phdr") + 4, 4, Le(38 * 2 + 1, 4));
  EXPECT_EQ(Check(odd_phdr, plain), nullptr);
  // There are only instruments 0 and 1, so index 7 leads to no sample and the huge one is never
  // counted.
  EXPECT_EQ(Check(SparseSoundfontOf({{0, 0}}, {{Plays(7)}}, TwoInstruments(), {60'000'000}), plain),
            nullptr);
  Pieces cut = huge;
  // A sample header takes 46 bytes, so losing 20 leaves the last record incomplete and the chunk
  // shorter than its stated size.
  cut.back().first.chop(20);
  EXPECT_EQ(Check(cut, plain), nullptr) << "cut off in its sample headers";
}

}  // namespace
}  // namespace zelkor::audio
