// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SoundfontCheck.h"

#include "audio/CompressedSample.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

namespace zelkor::audio {
namespace {

// Chunk headers read at most: a soundfont holds three lists, and nine chunks in its preset list.
constexpr int kMostChunks = 32;

struct ChunkHeader {
  char Id[4];
  uint32_t Size = 0;
  bool Is(const char* id) const { return qstrncmp(Id, id, 4) == 0; }
};

std::optional<ChunkHeader> ReadHeader(QIODevice& file) {
  char bytes[8];
  if (file.read(bytes, 8) != 8) return std::nullopt;
  ChunkHeader header;
  std::copy(bytes, bytes + 4, header.Id);
  header.Size = qFromLittleEndian<uint32_t>(bytes + 4);
  return header;
}

bool IsType(QIODevice& file, const char* type) {
  char bytes[4];
  return file.read(bytes, 4) == 4 && qstrncmp(bytes, type, 4) == 0;
}

// Where a chunk's body is, once its header has been seen.
struct Place {
  qint64 At = -1;
  uint32_t Size = 0;
  bool Found() const { return At >= 0; }
};

// The tables of the preset list the check reads, in the order the format gives them.
enum Table { kPhdr, kPbag, kPgen, kInst, kIbag, kIgen, kShdr, kTables };
constexpr const char* kTableIds[kTables] = {"phdr", "pbag", "pgen", "inst", "ibag", "igen", "shdr"};
constexpr int kRecordSizes[kTables] = {38, 4, 4, 22, 4, 4, 46};

struct Chunks {
  Place tables[kTables];
  Place smpl, sm24;
};

// The records of one table, at most `most` of them (those past it no field can name), or nothing
// when the table's size is not a whole number of records or the file ends first.
std::optional<QByteArray> ReadRecords(QIODevice& file, const Place& place, int record,
                                      int64_t most) {
  if (place.Size % record != 0) return std::nullopt;
  const int64_t count = std::min<int64_t>(place.Size / record, most);
  // A table cut off by the file's end: the synthesizer refuses the file.
  if (file.size() - place.At < count * record || !file.seek(place.At)) return std::nullopt;
  QByteArray bytes = file.read(count * record);
  if (bytes.size() != count * record) return std::nullopt;
  return bytes;
}

uint16_t U16(const QByteArray& table, int64_t record, int size, int field) {
  return qFromLittleEndian<uint16_t>(table.constData() + record * size + field);
}
uint32_t U32(const QByteArray& table, int64_t record, int size, int field) {
  return qFromLittleEndian<uint32_t>(table.constData() + record * size + field);
}

// Marks every index in [first, next) of each header marked in `headers`, the headers' indices at
// `field` of their records (the last record closes the last range). A difference array, so that
// overlapping ranges cost no more than their ends: one pass over each.
std::vector<bool> Ranges(const QByteArray& table, int size, int field,
                         const std::vector<bool>& headers, int64_t targets) {
  std::vector<int32_t> starts(static_cast<size_t>(targets) + 1, 0);
  const int64_t count = table.size() / size;
  for (int64_t i = 0; i + 1 < count && i < static_cast<int64_t>(headers.size()); ++i) {
    if (!headers[static_cast<size_t>(i)]) continue;
    const int64_t first = std::min<int64_t>(U16(table, i, size, field), targets);
    const int64_t next = std::min<int64_t>(U16(table, i + 1, size, field), targets);
    if (first >= next) continue;
    ++starts[static_cast<size_t>(first)];
    --starts[static_cast<size_t>(next)];
  }
  std::vector<bool> marked(static_cast<size_t>(targets), false);
  int32_t open = 0;
  for (int64_t i = 0; i < targets; ++i) {
    open += starts[static_cast<size_t>(i)];
    marked[static_cast<size_t>(i)] = open > 0;
  }
  return marked;
}

// The amounts of the generators of operator `op` among those marked, as marks on `targets`
// headers (instruments or samples); amounts past them name nothing the synthesizer plays.
std::vector<bool> Named(const QByteArray& generators, const std::vector<bool>& marked, uint16_t op,
                        int64_t targets) {
  std::vector<bool> named(static_cast<size_t>(std::max<int64_t>(targets, 0)), false);
  for (size_t i = 0; i < marked.size(); ++i) {
    if (!marked[i] || U16(generators, static_cast<int64_t>(i), 4, 0) != op) continue;
    const uint16_t amount = U16(generators, static_cast<int64_t>(i), 4, 2);
    if (amount < targets) named[amount] = true;
  }
  return named;
}

constexpr uint16_t kInstrumentOp = 41, kSampleIdOp = 53;

constexpr size_t kBanks = PiecePresets::kDrumBank + 1;  // the drum bank the last
constexpr uint16_t kCompressed = 0x10;                  // a sample type's bit for Ogg Vorbis data

// What the samples the piece's presets lead to cost the synthesizer: their bytes, or why they
// cannot be counted.
struct SampleCost {
  uint64_t Bytes = 0;
  const char* Why = nullptr;
};

// The cost of the samples the piece's presets lead to, or nothing when a table is not there or
// does not add up (the synthesizer's to judge).
std::optional<SampleCost> SampleBytes(QIODevice& file, const Chunks& chunks,
                                      const PiecePresets& piece) {
  QByteArray t[kTables];
  for (int i = 0; i < kTables; ++i) {
    if (!chunks.tables[i].Found()) return std::nullopt;
    // One record more than a field can name: the terminal record that closes the last range.
    const auto records = ReadRecords(file, chunks.tables[i], kRecordSizes[i], kMostHeaders + 1);
    if (!records) return std::nullopt;
    t[i] = *records;
  }
  const auto count = [&](Table i) { return static_cast<int64_t>(t[i].size() / kRecordSizes[i]); };
  const int64_t presets = count(kPhdr), instruments = count(kInst), samples = count(kShdr);
  if (presets < 1 || instruments < 1 || samples < 1) return std::nullopt;

  // The presets there are, then those the channels land on: the one asked for, else (as the
  // synthesizer falls back) program 0 of the drum bank on a drum bank, else the same program in
  // bank 0, else program 0 of bank 0.
  using Programs = std::bitset<128>;
  std::vector<Programs> there(kBanks), selected(kBanks);
  for (int64_t i = 0; i + 1 < presets; ++i) {
    const size_t program = U16(t[kPhdr], i, 38, 20), bank = U16(t[kPhdr], i, 38, 22);
    if (bank < kBanks && program < 128) there[bank].set(program);
  }
  for (const PiecePresets::Channel& channel : piece.Channels) {
    for (size_t bank = 0; bank < kBanks; ++bank) {
      if (!channel.Banks[bank]) continue;
      selected[bank] |= channel.Programs & there[bank];
      const Programs missing = channel.Programs & ~there[bank];
      if (bank == PiecePresets::kDrumBank) {
        if (missing.any()) selected[bank].set(0);
        continue;
      }
      selected[0] |= missing & there[0];
      if ((missing & ~there[0]).any()) selected[0].set(0);
    }
  }
  // Every listing of a selected preset counts: which one the synthesizer keeps is its own.
  std::vector<bool> chosen(static_cast<size_t>(presets), false);
  for (int64_t i = 0; i + 1 < presets; ++i) {
    const size_t program = U16(t[kPhdr], i, 38, 20), bank = U16(t[kPhdr], i, 38, 22);
    chosen[static_cast<size_t>(i)] = bank < kBanks && program < 128 && selected[bank][program];
  }

  // Preset zones, their generators, the instruments they name; the same one level down.
  const std::vector<bool> preset_zones = Ranges(t[kPhdr], 38, 24, chosen, count(kPbag));
  const std::vector<bool> preset_generators = Ranges(t[kPbag], 4, 0, preset_zones, count(kPgen));
  const std::vector<bool> instrument =
      Named(t[kPgen], preset_generators, kInstrumentOp, instruments - 1);
  const std::vector<bool> zones = Ranges(t[kInst], 22, 20, instrument, count(kIbag));
  const std::vector<bool> generators = Ranges(t[kIbag], 4, 0, zones, count(kIgen));
  const std::vector<bool> sample = Named(t[kIgen], generators, kSampleIdOp, samples - 1);

  // Each sample once: 16-bit frames and, with an sm24 chunk, their low bytes; a compressed one
  // as many 16-bit frames as its stream says it decodes to. The synthesizer reads no frame past
  // the sample data.
  const uint64_t frames_there = chunks.smpl.Found() ? chunks.smpl.Size / 2 : 0;
  const uint64_t frame_bytes = chunks.sm24.Found() ? 3 : 2;
  SampleCost cost;
  int64_t compressed = 0;
  for (size_t i = 0; i < sample.size(); ++i) {
    if (!sample[i]) continue;
    const auto s = static_cast<int64_t>(i);
    const uint64_t start = U32(t[kShdr], s, 46, 20), end = U32(t[kShdr], s, 46, 24);
    if (end <= start) continue;
    if ((U16(t[kShdr], s, 46, 44) & kCompressed) == 0) {
      cost.Bytes += (std::min(end, frames_there) - std::min(start, frames_there)) * frame_bytes;
      continue;
    }
    if (++compressed > kMostCompressedSamples) {
      cost.Why = "has more compressed samples for the piece than the game decodes (1,024)";
      return cost;
    }
    // Its bytes, past the sample data's end too: the synthesizer's to refuse, not to cut.
    const CompressedLength length = LengthOfCompressed(
        file, chunks.smpl.At + static_cast<qint64>(start), static_cast<qint64>(end - start));
    if (length.What == CompressedLength::Kind::kUnknown) {
      cost.Why = "has a compressed sample whose length the game cannot tell";
      return cost;
    }
    if (length.What == CompressedLength::Kind::kFrames) {
      // More frames than the budget holds would overflow the sum.
      cost.Bytes += std::min<uint64_t>(length.Frames, kMostSampleBytes) * 2;
    }
  }
  return cost;
}

}  // namespace

const char* WhyNotLoaded(QIODevice& file, const PiecePresets& piece) {
  if (!file.seek(0)) return nullptr;
  const auto riff = ReadHeader(file);
  if (!riff || !riff->Is("RIFF") || !IsType(file, "sfbk")) return nullptr;
  int chunks = 1;
  Chunks found;
  bool preset_list = false;
  // From the start of each list's chunks on, to the end of the file as its header gives it.
  const qint64 end = 8 + static_cast<qint64>(riff->Size);
  while (file.pos() + 8 <= end && ++chunks <= kMostChunks) {
    const qint64 at = file.pos();
    const auto list = ReadHeader(file);
    if (!list) return nullptr;
    const qint64 list_end = at + 8 + list->Size;
    const bool is_list = list->Is("LIST") && list->Size >= 4;
    char type[4] = {};
    if (is_list && file.read(type, 4) != 4) return nullptr;
    const bool pdta = is_list && qstrncmp(type, "pdta", 4) == 0;
    const bool sdta = is_list && qstrncmp(type, "sdta", 4) == 0;
    if (pdta || sdta) {
      int64_t zones = 0;
      while (file.pos() + 8 <= list_end && ++chunks <= kMostChunks) {
        const auto chunk = ReadHeader(file);
        if (!chunk) return nullptr;
        const Place place{file.pos(), chunk->Size};
        // Four bytes a zone, the terminal record included.
        if (pdta && (chunk->Is("pbag") || chunk->Is("ibag"))) zones += chunk->Size / 4;
        if (zones > kMostZones) return "has more zones than the game loads (16,384)";
        for (int i = 0; pdta && i < kTables; ++i) {
          if (chunk->Is(kTableIds[i]) && !found.tables[i].Found()) found.tables[i] = place;
        }
        if (sdta && chunk->Is("smpl") && !found.smpl.Found()) found.smpl = place;
        if (sdta && chunk->Is("sm24") && !found.sm24.Found()) found.sm24 = place;
        if (!file.seek(file.pos() + chunk->Size)) return nullptr;
      }
      preset_list = preset_list || pdta;
    }
    if (!file.seek(list_end)) break;
  }
  if (!preset_list) return nullptr;
  for (const Table i : {kPhdr, kInst, kShdr}) {
    if (found.tables[i].Size / kRecordSizes[i] > kMostHeaders + 1) {
      return "has more presets, instruments or samples than the game loads (65,536 each)";
    }
  }
  const auto cost = SampleBytes(file, found, piece);
  if (!cost) return nullptr;
  if (cost->Why != nullptr) return cost->Why;
  if (cost->Bytes > kMostSampleBytes) {
    return "has larger samples for the piece than the game gives memory for (96 MB)";
  }
  return nullptr;
}

}  // namespace zelkor::audio
