// Cutting a soundfont down to the presets a piece uses: which presets those are, what the cut
// file holds, and that the music sounds the same from it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Pieces.h"
#include "audio/Libraries.h"
#include "audio/Smf.h"
#include "audio/SoundfontSubset.h"
#include "audio/SynthSettings.h"
#include "audio/Upsampler.h"

namespace zelkor::audio {
namespace {

using namespace testing;
using Presets = std::vector<PresetNumber>;

TEST(PresetsOfPiece, TheProgramsEachChannelSoundsNotesWith) {
  struct Case {
    const char* name;
    QByteArray piece;
    std::optional<Presets> presets;
  };
  const Track other_track_program = std::move(Track().Event(0, {0xC0, 21}).End(100));
  const Case cases[] = {
      {"notes before any program", MidiFile(Track().NoteOn(0, 60).NoteOff(100, 60).End()),
       Presets{{0, 0}}},
      {"a program, then the notes",
       MidiFile(Track().Event(0, {0xC0, 21}).NoteOn(0, 60).NoteOff(100, 60).End()),
       Presets{{0, 21}}},
      {"two programs in turn",
       MidiFile(Track()
                    .Event(0, {0xC0, 21})
                    .NoteOn(0, 60)
                    .NoteOff(100, 60)
                    .Event(0, {0xC0, 73})
                    .NoteOn(0, 62)
                    .NoteOff(100, 62)
                    .End()),
       Presets{{0, 21}, {0, 73}}},
      {"percussion, with the kit it falls back to",
       MidiFile(Track()
                    .Event(0, {0xC9, 16})
                    .Event(0, {0x99, 36, 100})
                    .Event(100, {0x89, 36, 0})
                    .Event(0, {0x90, 60, 100})
                    .Event(100, {0x80, 60, 0})
                    .End()),
       Presets{{0, 0}, {128, 0}, {128, 16}}},
      {"a program on a channel that plays nothing",
       MidiFile(Track().Event(0, {0xC1, 40}).NoteOn(0, 60).NoteOff(100, 60).End()),
       Presets{{0, 0}}},
      {"a note-on of velocity 0 is a note-off",
       MidiFile(Track().Event(0, {0x91, 60, 0}).NoteOn(0, 60).NoteOff(100, 60).End()),
       Presets{{0, 0}}},
      {"the program on another track at the note's tick may come after it",
       Header(1, 2) + Track().NoteOn(0, 60).NoteOff(100, 60).End().Chunk() +
           other_track_program.Chunk(),
       Presets{{0, 0}, {0, 21}}},
      {"a bank select may make any preset sound",
       MidiFile(Track().Event(0, {0xB0, 0, 1}).NoteOn(0, 60).NoteOff(100, 60).End()), std::nullopt},
      {"so may its second byte",
       MidiFile(Track().Event(0, {0xB0, 32, 1}).NoteOn(0, 60).NoteOff(100, 60).End()),
       std::nullopt},
      {"and a system-exclusive message",
       MidiFile(Track()
                    .Event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
                    .NoteOn(0, 60)
                    .NoteOff(100, 60)
                    .End()),
       std::nullopt},
      {"not a MIDI file", QByteArray("not music"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PresetsOfPiece(c.piece), c.presets);
  }
}

QByteArray ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PresetsOfPiece, TheGamesPiece) {
  const auto presets = PresetsOfPiece(ReadAll(ZELKOR_MIDI_FILE));
  // Accordion, flute, bass, guitar, strings and glockenspiel, and the percussion kit.
  EXPECT_EQ(presets, (Presets{{0, 9}, {0, 21}, {0, 24}, {0, 32}, {0, 48}, {0, 73}, {128, 0}}));
}

// A small soundfont made here, field by field.
struct Sample {
  std::vector<int16_t> data;
  uint32_t loop_start, loop_end;  // from the sample's first point
  uint16_t link, type;
};
struct Zone {
  uint16_t index;  // the instrument or the sample
};

QByteArray Name(const char* name, int size) { return QByteArray(name).leftJustified(size, '\0'); }
QByteArray Riff(const char* type, const QByteArray& body) {
  return QByteArray(type, 4) + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// Presets and instruments of one zone each, with one generator and one modulator.
QByteArray Soundfont(const std::vector<PresetNumber>& presets, const std::vector<int>& preset_inst,
                     const std::vector<int>& inst_sample, const std::vector<Sample>& samples) {
  QByteArray smpl, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  for (size_t p = 0; p < presets.size(); ++p) {
    phdr += Name("preset", 20) + Le(presets[p].Program, 2) + Le(presets[p].Bank, 2) +
            Le(static_cast<uint32_t>(p), 2) + QByteArray(12, '\0');
    pbag += Le(static_cast<uint32_t>(2 * p), 2) + Le(static_cast<uint32_t>(p), 2);
    pgen += Le(17, 2) + Le(static_cast<uint32_t>(100 + p), 2);  // pan
    pgen += Le(41, 2) + Le(static_cast<uint32_t>(preset_inst[p]), 2);
    pmod += Le(0x0502, 2) + Le(48, 2) + Le(static_cast<uint32_t>(p), 2) + QByteArray(4, '\0');
  }
  phdr += Name("EOP", 20) + Le(0, 4) + Le(static_cast<uint32_t>(presets.size()), 2) +
          QByteArray(12, '\0');
  pbag += Le(static_cast<uint32_t>(2 * presets.size()), 2) +
          Le(static_cast<uint32_t>(presets.size()), 2);
  pmod += QByteArray(10, '\0');
  pgen += QByteArray(4, '\0');
  for (size_t i = 0; i < inst_sample.size(); ++i) {
    inst += Name("instrument", 20) + Le(static_cast<uint32_t>(i), 2);
    ibag += Le(static_cast<uint32_t>(2 * i), 2) + Le(static_cast<uint32_t>(i), 2);
    igen += Le(48, 2) + Le(static_cast<uint32_t>(200 + i), 2);  // attenuation
    igen += Le(53, 2) + Le(static_cast<uint32_t>(inst_sample[i]), 2);
    imod += Le(0x0502, 2) + Le(48, 2) + Le(static_cast<uint32_t>(10 + i), 2) + QByteArray(4, '\0');
  }
  inst += Name("EOI", 20) + Le(static_cast<uint32_t>(inst_sample.size()), 2);
  ibag += Le(static_cast<uint32_t>(2 * inst_sample.size()), 2) +
          Le(static_cast<uint32_t>(inst_sample.size()), 2);
  imod += QByteArray(10, '\0');
  igen += QByteArray(4, '\0');
  uint32_t at = 0;
  for (const Sample& s : samples) {
    for (int16_t v : s.data) smpl += Le(static_cast<uint16_t>(v), 2);
    smpl += QByteArray(qsizetype{2} * 46, '\0');
    const auto end = at + static_cast<uint32_t>(s.data.size());
    shdr += Name("sample", 20) + Le(at, 4) + Le(end, 4) + Le(at + s.loop_start, 4) +
            Le(at + s.loop_end, 4) + Le(22050, 4) + QByteArray(1, 60) + QByteArray(1, 0) +
            Le(s.link, 2) + Le(s.type, 2);
    at = end + 46;
  }
  shdr += Name("EOS", 46);
  const QByteArray info =
      Riff("LIST", "INFO" + Riff("ifil", Le(2, 2) + Le(1, 2)) + Riff("INAM", Name("test", 8)));
  const QByteArray sdta = Riff("LIST", "sdta" + Riff("smpl", smpl));
  const QByteArray pdta =
      Riff("LIST", "pdta" + Riff("phdr", phdr) + Riff("pbag", pbag) + Riff("pmod", pmod) +
                       Riff("pgen", pgen) + Riff("inst", inst) + Riff("ibag", ibag) +
                       Riff("imod", imod) + Riff("igen", igen) + Riff("shdr", shdr));
  return Riff("RIFF", "sfbk" + info + sdta + pdta);
}

class SoundfontFile : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  const std::string& Write(const QByteArray& bytes) {
    path_ = ::testing::TempDir() + "zelkor-subset-" + std::to_string(getpid()) + ".sf2";
    std::ofstream(path_, std::ios::binary).write(bytes.constData(), bytes.size());
    return path_;
  }
  std::string path_;
};

// A chunk of the preset structure of a soundfont held whole in memory.
QByteArray PdtaChunk(const QByteArray& sf2, const char* name) {
  const qsizetype at = sf2.indexOf(QByteArray(name, 4), sf2.indexOf("pdta"));
  const auto size = static_cast<qsizetype>(static_cast<uint8_t>(sf2[at + 4]) |
                                           static_cast<uint8_t>(sf2[at + 5]) << 8);
  return sf2.mid(at + 8, size);
}
uint32_t Field(const QByteArray& records, qsizetype at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(records[at + i]);
  return v;
}

TEST_F(SoundfontFile, CutKeepsThePresetsTheirInstrumentsAndSamplesRenumbered) {
  // Preset 0:5 plays instrument 2, which plays sample 1, the left half of a stereo pair whose
  // right half is sample 3; the rest is for other presets.
  const std::vector<Sample> samples = {{{1, 2, 3, 4}, 1, 3, 0, 1},
                                       {{10, 11, 12, 13, 14, 15}, 2, 5, 3, 4},
                                       {{-7, -8}, 0, 1, 0, 1},
                                       {{20, 21, 22, 23, 24}, 1, 4, 1, 2}};
  const QByteArray whole = Soundfont({{0, 0}, {0, 5}, {128, 0}}, {0, 2, 1}, {0, 2, 1}, samples);
  const auto cut = SoundfontSubset::Make(Write(whole), {{0, 5}, {0, 99}});
  ASSERT_NE(cut, nullptr);
  QFile original(QString::fromStdString(path_));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QByteArray bytes(static_cast<qsizetype>(cut->Size()), '\0');
  ASSERT_TRUE(cut->Read(original, 0, bytes.data(), cut->Size()));
  EXPECT_FALSE(cut->Read(original, cut->Size() - 2, bytes.data(), 4)) << "past the end";
  EXPECT_EQ(Field(bytes, 4, 4), bytes.size() - 8) << "the RIFF size";
  EXPECT_EQ(bytes.mid(0, 4), "RIFF");
  EXPECT_TRUE(bytes.contains(Name("test", 8))) << "the information list is kept";

  const QByteArray phdr = PdtaChunk(bytes, "phdr");
  ASSERT_EQ(phdr.size(), 2 * 38) << "one preset and the terminal record";
  EXPECT_EQ(Field(phdr, 20, 2), 5u);
  EXPECT_EQ(Field(phdr, 22, 2), 0u);
  EXPECT_EQ(Field(phdr, 38 + 24, 2), 1u) << "the terminal record ends the one bag";
  const QByteArray pgen = PdtaChunk(bytes, "pgen");
  ASSERT_EQ(pgen.size(), 3 * 4);
  EXPECT_EQ(Field(pgen, 0, 2), 17u);
  EXPECT_EQ(Field(pgen, 2, 2), 101u) << "generators kept as they were";
  EXPECT_EQ(Field(pgen, 6, 2), 0u) << "instrument 2 is the first and only one now";
  const QByteArray pmod = PdtaChunk(bytes, "pmod");
  ASSERT_EQ(pmod.size(), 2 * 10);
  EXPECT_EQ(Field(pmod, 4, 2), 1u) << "the preset's own modulator";
  const QByteArray igen = PdtaChunk(bytes, "igen");
  ASSERT_EQ(igen.size(), 3 * 4);
  EXPECT_EQ(Field(igen, 2, 2), 202u);
  EXPECT_EQ(Field(igen, 6, 2), 0u) << "sample 1 is the first now";
  EXPECT_EQ(Field(PdtaChunk(bytes, "imod"), 4, 2), 12u);

  // Samples 1 and 3, in their order, each followed by its zero points, their positions and
  // links renumbered.
  const QByteArray shdr = PdtaChunk(bytes, "shdr");
  ASSERT_EQ(shdr.size(), 3 * 46);
  const QByteArray smpl = bytes.mid(bytes.indexOf("smpl") + 8, qsizetype{2} * (6 + 46 + 5 + 46));
  std::vector<int16_t> points;
  for (qsizetype i = 0; i + 1 < smpl.size(); i += 2) {
    points.push_back(static_cast<int16_t>(Field(smpl, i, 2)));
  }
  std::vector<int16_t> expected = {10, 11, 12, 13, 14, 15};
  expected.resize(6 + 46);
  expected.insert(expected.end(), {20, 21, 22, 23, 24});
  expected.resize(6 + 46 + 5 + 46);
  EXPECT_EQ(points, expected);
  EXPECT_EQ(Field(bytes, bytes.indexOf("smpl") + 4, 4), 2u * (6 + 46 + 5 + 46));
  const uint32_t second = 6 + 46;
  const uint32_t headers[2][6] = {{0, 6, 2, 5, 1, 4},
                                  {second, second + 5, second + 1, second + 4, 0, 2}};
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(Field(shdr, 46 * s + 20 + 4 * f, 4), headers[s][f]);
    EXPECT_EQ(Field(shdr, 46 * s + 42, 2), headers[s][4]) << "link";
    EXPECT_EQ(Field(shdr, 46 * s + 44, 2), headers[s][5]) << "type";
  }
}

TEST_F(SoundfontFile, NothingToCutFromWhatIsNotAWellFormedSoundfont) {
  const std::vector<Sample> samples = {{{1, 2, 3}, 0, 2, 0, 1}};
  const QByteArray good = Soundfont({{0, 0}}, {0}, {0}, samples);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  QByteArray missing_instrument = Soundfont({{0, 0}}, {3}, {0}, samples);
  QByteArray missing_sample = Soundfont({{0, 0}}, {0}, {4}, samples);
  QByteArray cut_short = good.left(good.size() - 30);
  const Case cases[] = {
      {"not a soundfont", QByteArray("RIFF\x04\0\0\0WAVE", 12)},
      {"a preset's instrument is not there", missing_instrument},
      {"an instrument's sample is not there", missing_sample},
      {"cut short", cut_short},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SoundfontSubset::Make(Write(c.bytes), {{0, 0}}), nullptr);
  }
  EXPECT_EQ(SoundfontSubset::Make(Write(good), {{0, 7}}), nullptr) << "none of the presets";
  EXPECT_NE(SoundfontSubset::Make(Write(good), {{0, 0}}), nullptr);
}

// The game's piece through the game's synthesizer settings, from the soundfont loaded whole or
// cut down to the piece's presets.
std::vector<int16_t> RenderPiece(const std::string& soundfont,
                                 const std::optional<Presets>& presets, double seconds) {
  const AudioLibraries& lib = *Libraries();
  // The cut soundfont has no preset for the channels the piece leaves alone, which the
  // synthesizer would say on the terminal.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
    lib.fluid_set_log_function(level, nullptr, nullptr);
  }
  fluid_settings_t* settings = lib.new_fluid_settings();
  ConfigureSynth(settings);
  fluid_synth_t* synth = lib.new_fluid_synth(settings);
  UseSoundfontSubsets(settings, synth);
  std::vector<int16_t> out;
  if (LoadSoundfont(synth, soundfont, presets) != FLUID_FAILED) {
    const QByteArray piece = ReadAll(ZELKOR_MIDI_FILE);
    fluid_player_t* player = lib.new_fluid_player(synth);
    lib.fluid_player_add_mem(player, piece.constData(), static_cast<size_t>(piece.size()));
    lib.fluid_player_play(player);
    HalfRateUpsampler upsampler;
    out.resize(static_cast<size_t>(seconds * kOutputRate) * kOutputChannels);
    RenderSynth(synth, upsampler, out.data(), static_cast<int>(out.size() / kOutputChannels));
    lib.fluid_player_stop(player);
    lib.delete_fluid_player(player);
  }
  lib.delete_fluid_synth(synth);
  lib.delete_fluid_settings(settings);
  return out;
}

TEST(SoundfontSubset, TheGamesPieceSoundsTheSameFromTheCutSoundfont) {
  const std::string soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!QFile::exists(QString::fromStdString(soundfont)) || Libraries() == nullptr) {
    GTEST_SKIP() << "needs Debian's default soundfont and the synthesizer";
  }
  const auto presets = PresetsOfPiece(ReadAll(ZELKOR_MIDI_FILE));
  ASSERT_TRUE(presets.has_value());
  const auto cut = SoundfontSubset::Make(soundfont, *presets);
  ASSERT_NE(cut, nullptr);
  EXPECT_LT(cut->Size(), QFile(QString::fromStdString(soundfont)).size() / 3);

  const std::vector<int16_t> whole = RenderPiece(soundfont, std::nullopt, 15);
  const std::vector<int16_t> from_cut = RenderPiece(soundfont, presets, 15);
  ASSERT_EQ(whole.size(), from_cut.size());
  double signal = 0, difference = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    signal += static_cast<double>(whole[i]) * whole[i];
    const double d = static_cast<double>(whole[i]) - from_cut[i];
    difference += d * d;
  }
  ASSERT_GT(signal / static_cast<double>(whole.size()), 100.0 * 100.0) << "the music sounds";
  // At most the rounding of the last bit here and there.
  EXPECT_LT(10 * std::log10(std::max(difference, 1.0) / signal), -60);
}

}  // namespace
}  // namespace zelkor::audio
