// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small soundfonts made in code for the audio tests, field by field, good and hostile.

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Pieces.h"

namespace zelkor::audio::testing {

// A preset as a MIDI channel selects it.
struct PresetNumber {
  int Bank = 0;
  int Program = 0;
};

// A zone of a preset or an instrument: its generators in order, each an operator and its amount.
struct Zone {
  std::vector<std::pair<uint16_t, uint16_t>> Generators;
};

// Key and velocity ranges as generator amounts: the lowest value in the low byte.
inline uint16_t Range(int low, int high) { return static_cast<uint16_t>(low | high << 8); }
constexpr uint16_t kKeyRange = 43, kPan = 17, kAttenuation = 48, kInstrument = 41,
                   kSampleModes = 54, kSampleId = 53;

inline QByteArray Name(const char* name, int size) {
  return QByteArray(name).leftJustified(size, '\0');
}
inline QByteArray Riff(const char* type, const QByteArray& body) {
  return QByteArray(type, 4) + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The headers of one level (presets or instruments) with their zones: bags, modulators and
// generators, each list closed by its terminal record.
struct Level {
  QByteArray Headers, Bags, Modulators, Generators;
};
template <typename Header>
Level Zones(const std::vector<std::vector<Zone>>& zones, Header header, const QByteArray& end,
            const QByteArray& tail) {
  Level level;
  uint32_t bag = 0, generator = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    level.Headers += header(i) + Le(bag, 2) + tail;
    for (const Zone& zone : zones[i]) {
      level.Bags += Le(generator, 2) + Le(0, 2);
      for (const auto& [op, amount] : zone.Generators) {
        level.Generators += Le(op, 2) + Le(amount, 2);
        ++generator;
      }
      ++bag;
    }
  }
  level.Headers += end + Le(bag, 2) + tail;
  level.Bags += Le(generator, 2) + Le(0, 2);
  level.Modulators = QByteArray(10, '\0');
  level.Generators += QByteArray(4, '\0');
  return level;
}

// A second sample, sample 1, of `Frames` frames (bytes when compressed) whose bytes are a hole
// in the file: what a sparse file of a huge sample costs the synthesizer, in a few bytes on disk.
struct ClaimedSample {
  uint32_t Frames = 0;
  uint16_t Type = 1;  // mono; 0x11 compressed
  bool Sm24 = false;  // with an sm24 chunk of 24-bit low bytes, a hole too
};

// A soundfont's bytes, each piece followed by a hole of that many zero bytes.
using Pieces = std::vector<std::pair<QByteArray, uint32_t>>;

// A soundfont of the presets and instruments given, over one looped sample: a tone of 20
// periods in 2,000 points, looped over 1,000 of them. `info` is added to the INFO list. Each of
// `streams` follows as a compressed sample, samples 1 on.
inline QByteArray SoundfontOf(const std::vector<PresetNumber>& presets,
                              const std::vector<std::vector<Zone>>& preset_zones,
                              const std::vector<std::vector<Zone>>& instrument_zones,
                              const QByteArray& info = {}, const ClaimedSample& claimed = {},
                              Pieces* pieces = nullptr,
                              const std::vector<QByteArray>& streams = {}) {
  const Level p = Zones(
      preset_zones,
      [&](size_t i) {
        return Name("preset", 20) + Le(presets[i].Program, 2) + Le(presets[i].Bank, 2);
      },
      Name("EOP", 20) + Le(0, 4), QByteArray(12, '\0'));
  const Level i =
      Zones(instrument_zones, [](size_t) { return Name("instrument", 20); }, Name("EOI", 20), {});
  constexpr uint32_t kPoints = 2000;
  QByteArray smpl;
  for (uint32_t k = 0; k < kPoints; ++k) {
    const double v = 8000 * std::sin(2 * M_PI * 20 * k / kPoints);
    smpl += Le(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  smpl += QByteArray(qsizetype{2} * 46, '\0');
  QByteArray shdr = Name("sample", 20) + Le(0, 4) + Le(kPoints, 4) + Le(100, 4) + Le(1100, 4) +
                    Le(22050, 4) + QByteArray(1, 60) + QByteArray(1, 0) + Le(0, 2) + Le(1, 2);
  if (claimed.Frames > 0) {
    shdr += Name("claimed", 20) + Le(0, 4) + Le(claimed.Frames, 4) + Le(0, 4) + Le(0, 4) +
            Le(22050, 4) + QByteArray(1, 60) + QByteArray(1, 0) + Le(0, 2) + Le(claimed.Type, 2);
  }
  for (const QByteArray& stream : streams) {
    const auto start = static_cast<uint32_t>(smpl.size());
    smpl += stream;
    shdr += Name("stream", 20) + Le(start, 4) + Le(static_cast<uint32_t>(smpl.size()), 4) +
            Le(0, 4) + Le(0, 4) + Le(44100, 4) + QByteArray(1, 60) + QByteArray(1, 0) + Le(0, 2) +
            Le(0x11, 2);
    if (smpl.size() % 2 != 0) smpl += '\0';
  }
  shdr += Name("EOS", 46);
  const QByteArray info_list =
      Riff("LIST", "INFO" + Riff("ifil", Le(2, 2) + Le(claimed.Sm24 ? 4 : 1, 2)) +
                       Riff("INAM", Name("test", 8)) + info);
  if (claimed.Frames > 0 && pieces != nullptr) {
    // The claimed sample's bytes follow the tone's, its low bytes after them in sm24.
    const uint32_t bytes = (claimed.Type & 0x10) ? claimed.Frames : claimed.Frames * 2;
    const uint32_t low = claimed.Sm24 ? (smpl.size() / 2 + claimed.Frames + 1) & ~1u : 0;
    const uint32_t sdta_size = 4 + 8 + smpl.size() + bytes + (claimed.Sm24 ? 8 + low : 0);
    // The RIFF size is set once the pieces are all there.
    const QByteArray head = "RIFF" + Le(0, 4) + "sfbk" + info_list + "LIST" + Le(sdta_size, 4) +
                            "sdta" + "smpl" + Le(smpl.size() + bytes, 4) + smpl;
    *pieces = {{head, bytes}};
    if (claimed.Sm24) pieces->push_back({"sm24" + Le(low, 4), low});
  }
  const QByteArray sdta = Riff("LIST", "sdta" + Riff("smpl", smpl));
  const QByteArray pdta = Riff(
      "LIST", "pdta" + Riff("phdr", p.Headers) + Riff("pbag", p.Bags) + Riff("pmod", p.Modulators) +
                  Riff("pgen", p.Generators) + Riff("inst", i.Headers) + Riff("ibag", i.Bags) +
                  Riff("imod", i.Modulators) + Riff("igen", i.Generators) + Riff("shdr", shdr));
  if (claimed.Frames > 0 && pieces != nullptr) {
    pieces->push_back({pdta, 0});
    qint64 total = 0;
    for (const auto& [bytes, hole] : *pieces) total += bytes.size() + hole;
    (*pieces)[0].first.replace(4, 4, Le(static_cast<uint32_t>(total - 8), 4));
  }
  return Riff("RIFF", "sfbk" + info_list + sdta + pdta);
}

// The soundfont above with its claimed sample, as the pieces of a sparse file.
inline Pieces SparseSoundfontOf(const std::vector<PresetNumber>& presets,
                                const std::vector<std::vector<Zone>>& preset_zones,
                                const std::vector<std::vector<Zone>>& instrument_zones,
                                const ClaimedSample& claimed) {
  Pieces pieces;
  SoundfontOf(presets, preset_zones, instrument_zones, {}, claimed, &pieces);
  return pieces;
}

// A soundfont whose instrument 0 plays the tone and instrument 1 the compressed samples of
// `streams`, one zone each.
inline QByteArray CompressedSoundfontOf(const std::vector<PresetNumber>& presets,
                                        const std::vector<std::vector<Zone>>& preset_zones,
                                        const std::vector<QByteArray>& streams) {
  std::vector<std::vector<Zone>> instruments = {{Zone{{{kSampleModes, 1}, {kSampleId, 0}}}}, {}};
  for (size_t k = 0; k < streams.size(); ++k) {
    instruments[1].push_back(Zone{{{kSampleId, static_cast<uint16_t>(k + 1)}}});
  }
  return SoundfontOf(presets, preset_zones, instruments, {}, {}, nullptr, streams);
}

// Writes the pieces, leaving their holes unwritten: a few KB on disk for hundreds of MB.
inline bool WriteSparse(const QString& path, const Pieces& pieces) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const auto& [bytes, hole] : pieces) {
    if (file.write(bytes) != bytes.size() || !file.seek(file.pos() + hole)) return false;
  }
  return true;
}

// The one instrument of the soundfonts here: the sample, looped, over every key.
inline std::vector<std::vector<Zone>> OneInstrument() {
  return {{Zone{{{kSampleModes, 1}, {kSampleId, 0}}}}};
}

}  // namespace zelkor::audio::testing
