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
using Presets = std::vector<PiecePreset>;
using Notes = std::vector<Note>;

// The same notes for each preset.
Presets Playing(const std::vector<PresetNumber>& numbers, const Notes& notes) {
  Presets presets;
  for (const PresetNumber& number : numbers) presets.push_back({number, notes});
  return presets;
}

TEST(PresetsOfPiece, TheProgramsEachChannelSoundsNotesWithAndTheNotes) {
  struct Case {
    const char* name;
    QByteArray piece;
    std::optional<Presets> presets;
  };
  const Track other_track_program = std::move(Track().Event(0, {0xC0, 21}).End(100));
  const Notes middle_c = {{60, 100}};
  const Case cases[] = {
      {"notes before any program", MidiFile(Track().NoteOn(0, 60).NoteOff(100, 60).End()),
       Playing({{0, 0}}, middle_c)},
      {"a program, then the notes",
       MidiFile(Track().Event(0, {0xC0, 21}).NoteOn(0, 60).NoteOff(100, 60).End()),
       Playing({{0, 21}}, middle_c)},
      // Which program a note meets depends on how the player takes the tracks in turn, so each
      // of a channel's programs is taken to play all of its notes.
      {"two programs in turn, each with the channel's every note",
       MidiFile(Track()
                    .Event(0, {0xC0, 21})
                    .NoteOn(0, 60)
                    .NoteOff(100, 60)
                    .Event(0, {0xC0, 73})
                    .Event(0, {0x90, 62, 30})
                    .NoteOff(100, 62)
                    .End()),
       Playing({{0, 21}, {0, 73}}, {{60, 100}, {62, 30}})},
      {"a note played again counts once",
       MidiFile(Track().NoteOn(0, 60).NoteOff(100, 60).NoteOn(0, 60).NoteOff(100, 60).End()),
       Playing({{0, 0}}, middle_c)},
      {"two channels, each program with its own channel's notes",
       MidiFile(Track()
                    .Event(0, {0xC0, 21})
                    .Event(0, {0xC1, 73})
                    .Event(0, {0x90, 60, 100})
                    .Event(0, {0x91, 72, 50})
                    .Event(100, {0x80, 60, 0})
                    .Event(0, {0x81, 72, 0})
                    .End()),
       Presets{{{0, 21}, {{60, 100}}}, {{0, 73}, {{72, 50}}}}},
      {"percussion, with the kit it falls back to",
       MidiFile(Track()
                    .Event(0, {0xC9, 16})
                    .Event(0, {0x99, 36, 100})
                    .Event(100, {0x89, 36, 0})
                    .Event(0, {0x90, 60, 100})
                    .Event(100, {0x80, 60, 0})
                    .End()),
       Presets{{{0, 0}, {{60, 100}}}, {{128, 0}, {{36, 100}}}, {{128, 16}, {{36, 100}}}}},
      {"a program on a channel that plays nothing",
       MidiFile(Track().Event(0, {0xC1, 40}).NoteOn(0, 60).NoteOff(100, 60).End()),
       Playing({{0, 0}}, middle_c)},
      {"a note-on of velocity 0 is a note-off",
       MidiFile(Track().Event(0, {0x91, 60, 0}).NoteOn(0, 60).NoteOff(100, 60).End()),
       Playing({{0, 0}}, middle_c)},
      {"the program on another track at the note's tick may come after it",
       Header(1, 2) + Track().NoteOn(0, 60).NoteOff(100, 60).End().Chunk() +
           other_track_program.Chunk(),
       Playing({{0, 0}, {0, 21}}, middle_c)},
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
  ASSERT_TRUE(presets.has_value());
  std::vector<PresetNumber> numbers;
  for (const PiecePreset& preset : *presets) {
    numbers.push_back(preset.Number);
    EXPECT_FALSE(preset.Notes.empty()) << preset.Number.Bank << ":" << preset.Number.Program;
  }
  // Accordion, flute, bass, guitar, strings and glockenspiel, and the percussion kit.
  EXPECT_EQ(numbers, (std::vector<PresetNumber>{
                         {0, 9}, {0, 21}, {0, 24}, {0, 32}, {0, 48}, {0, 73}, {128, 0}}));
}

// A sample of the small soundfonts made here, field by field.
struct Sample {
  std::vector<int16_t> data;
  uint32_t loop_start, loop_end;  // from the sample's first point
  uint16_t link, type;
};
// A zone of a preset or an instrument: its generators in order, each an operator and its
// amount, and the amount of its one modulator.
struct Zone {
  std::vector<std::pair<uint16_t, uint16_t>> generators;
  uint16_t modulator = 0;
};

QByteArray Name(const char* name, int size) { return QByteArray(name).leftJustified(size, '\0'); }
QByteArray Riff(const char* type, const QByteArray& body) {
  return QByteArray(type, 4) + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// Key and velocity ranges as generator amounts: the lowest value in the low byte.
uint16_t Range(int low, int high) { return static_cast<uint16_t>(low | high << 8); }
constexpr uint16_t kKeyRange = 43, kVelocityRange = 44, kPan = 17, kAttenuation = 48;
constexpr uint16_t kInstrument = 41, kSampleId = 53;

// The preset and instrument headers of one level with their zones: bags, modulators and
// generators, each list closed by its terminal record.
struct Level {
  QByteArray headers, bags, modulators, generators;
};
// Each header is its start, the index of its first bag and then `tail`.
template <typename Header>
Level Zones(const std::vector<std::vector<Zone>>& zones, Header header, const QByteArray& end,
            const QByteArray& tail) {
  Level level;
  uint32_t bag = 0, generator = 0, modulator = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    level.headers += header(i) + Le(bag, 2) + tail;
    for (const Zone& zone : zones[i]) {
      level.bags += Le(generator, 2) + Le(modulator, 2);
      for (const auto& [op, amount] : zone.generators) {
        level.generators += Le(op, 2) + Le(amount, 2);
        ++generator;
      }
      level.modulators +=
          Le(0x0502, 2) + Le(kAttenuation, 2) + Le(zone.modulator, 2) + QByteArray(4, '\0');
      ++modulator;
      ++bag;
    }
  }
  level.headers += end + Le(bag, 2) + tail;
  level.bags += Le(generator, 2) + Le(modulator, 2);
  level.modulators += QByteArray(10, '\0');
  level.generators += QByteArray(4, '\0');
  return level;
}

// A small soundfont made here, field by field: presets and instruments of the zones given.
QByteArray SoundfontOfZones(const std::vector<PresetNumber>& presets,
                            const std::vector<std::vector<Zone>>& preset_zones,
                            const std::vector<std::vector<Zone>>& instrument_zones,
                            const std::vector<Sample>& samples) {
  const Level p = Zones(
      preset_zones,
      [&](size_t i) {
        return Name("preset", 20) + Le(presets[i].Program, 2) + Le(presets[i].Bank, 2);
      },
      Name("EOP", 20) + Le(0, 4), QByteArray(12, '\0'));
  const Level i =
      Zones(instrument_zones, [](size_t) { return Name("instrument", 20); }, Name("EOI", 20), {});
  QByteArray smpl, shdr;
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
  const QByteArray pdta = Riff(
      "LIST", "pdta" + Riff("phdr", p.headers) + Riff("pbag", p.bags) + Riff("pmod", p.modulators) +
                  Riff("pgen", p.generators) + Riff("inst", i.headers) + Riff("ibag", i.bags) +
                  Riff("imod", i.modulators) + Riff("igen", i.generators) + Riff("shdr", shdr));
  return Riff("RIFF", "sfbk" + info + sdta + pdta);
}

// Presets and instruments of one zone each, with one generator and one modulator.
QByteArray Soundfont(const std::vector<PresetNumber>& presets, const std::vector<int>& preset_inst,
                     const std::vector<int>& inst_sample, const std::vector<Sample>& samples) {
  std::vector<std::vector<Zone>> preset_zones, instrument_zones;
  for (size_t p = 0; p < presets.size(); ++p) {
    preset_zones.push_back({{{{kPan, static_cast<uint16_t>(100 + p)},
                              {kInstrument, static_cast<uint16_t>(preset_inst[p])}},
                             static_cast<uint16_t>(p)}});
  }
  for (size_t i = 0; i < inst_sample.size(); ++i) {
    instrument_zones.push_back({{{{kAttenuation, static_cast<uint16_t>(200 + i)},
                                  {kSampleId, static_cast<uint16_t>(inst_sample[i])}},
                                 static_cast<uint16_t>(10 + i)}});
  }
  return SoundfontOfZones(presets, preset_zones, instrument_zones, samples);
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
  const auto cut = SoundfontSubset::Make(Write(whole), Playing({{0, 5}, {0, 99}}, {{60, 100}}));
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
    EXPECT_EQ(SoundfontSubset::Make(Write(c.bytes), Playing({{0, 0}}, {{60, 100}})), nullptr);
  }
  EXPECT_EQ(SoundfontSubset::Make(Write(good), Playing({{0, 7}}, {{60, 100}})), nullptr)
      << "none of the presets";
  EXPECT_NE(SoundfontSubset::Make(Write(good), Playing({{0, 0}}, {{60, 100}})), nullptr);
}

// The whole of a cut soundfont, read as the synthesizer reads it.
QByteArray CutBytes(const SoundfontSubset& cut, const std::string& original_path) {
  QFile original(QString::fromStdString(original_path));
  QByteArray bytes(static_cast<qsizetype>(cut.Size()), '\0');
  if (!original.open(QIODevice::ReadOnly) || !cut.Read(original, 0, bytes.data(), cut.Size())) {
    return {};
  }
  return bytes;
}

TEST_F(SoundfontFile, CutKeepsOfEachPresetAndInstrumentTheZonesThatPlayThePiecesNotes) {
  // Six samples of one point each, 100 to 105, so that the cut shows which it kept.
  std::vector<Sample> samples;
  samples.reserve(6);
  for (int s = 0; s < 6; ++s) samples.push_back({{static_cast<int16_t>(100 + s)}, 0, 1, 0, 1});
  const std::vector<std::vector<Zone>> preset_zones = {{
      {{{kPan, 5}}},  // the global zone
      {{{kKeyRange, Range(0, 59)}, {kInstrument, 0}}},
      {{{kKeyRange, Range(60, 127)}, {kInstrument, 1}}},
      {{{kKeyRange, Range(0, 127)}, {kVelocityRange, Range(0, 10)}, {kInstrument, 2}}},
  }};
  const std::vector<std::vector<Zone>> instrument_zones = {
      {{{{kKeyRange, Range(0, 40)}, {kSampleId, 0}}},
       {{{kKeyRange, Range(41, 59)}, {kSampleId, 1}}}},
      {{{{kAttenuation, 7}}},  // the global zone
       {{{kVelocityRange, Range(0, 63)}, {kSampleId, 2}}},
       {{{kVelocityRange, Range(64, 127)}, {kSampleId, 3}}},
       // A key range after another generator, and one that holds no key: whatever the
       // synthesizer makes of them, the zones are kept.
       {{{kPan, 3}, {kKeyRange, Range(0, 10)}, {kSampleId, 4}}},
       {{{kKeyRange, Range(90, 80)}, {kSampleId, 5}}}},
      {{{{kSampleId, 0}}}},
  };
  const std::string& path = Write(SoundfontOfZones(
      {{0, 0}, {0, 1}}, {preset_zones[0], {{{{kInstrument, 0}}}}}, instrument_zones, samples));
  struct Case {
    const char* name;
    Notes notes;
    std::vector<int> samples;  // the points of the samples kept, in their order
    int preset_zones, instruments;
  };
  const Case cases[] = {
      {"a key of the lower zones", {{50, 100}}, {101}, 2, 1},
      {"the quiet zone of the upper instrument and the zones it cannot tell",
       {{70, 30}},
       {102, 104, 105},
       2,
       1},
      {"its loud zone", {{70, 100}}, {103, 104, 105}, 2, 1},
      {"a quiet note also reaches the instrument for quiet notes", {{50, 5}}, {100, 101}, 3, 2},
      {"two notes, the zones of both", {{30, 100}, {70, 100}}, {100, 103, 104, 105}, 3, 2},
      {"no note at all: the preset's global zone only", {}, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The other preset plays the lower instrument with any note; asked for only the first, the
    // cut keeps it only for the first preset's own notes.
    const auto cut = SoundfontSubset::Make(path, {{{0, 0}, c.notes}});
    ASSERT_NE(cut, nullptr);
    const QByteArray bytes = CutBytes(*cut, path);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(PdtaChunk(bytes, "pbag").size() / 4 - 1, c.preset_zones);
    EXPECT_EQ(PdtaChunk(bytes, "inst").size() / 22 - 1, c.instruments);
    const QByteArray shdr = PdtaChunk(bytes, "shdr");
    const qsizetype smpl = bytes.indexOf("smpl") + 8;
    std::vector<int> kept;
    for (qsizetype s = 0; s + 1 < shdr.size() / 46; ++s) {
      const auto at = static_cast<qsizetype>(Field(shdr, 46 * s + 20, 4));
      kept.push_back(static_cast<int16_t>(Field(bytes, smpl + 2 * at, 2)));
    }
    EXPECT_EQ(kept, c.samples);
  }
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
