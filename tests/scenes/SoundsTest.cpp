// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/Resources.h"

namespace {

struct RiffChunk {
  std::string id;
  std::uint32_t size;
  qsizetype body;  // offset of the chunk's data in the file
};

std::uint32_t U32(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
std::uint16_t U16(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

// The chunks inside a RIFF list that starts at `from` and ends at `to`, each padded to an even
// length; an empty result when a chunk runs past the end.
std::vector<RiffChunk> Chunks(const QByteArray& b, qsizetype from, qsizetype to) {
  std::vector<RiffChunk> out;
  qsizetype at = from;
  while (at + 8 <= to) {
    const RiffChunk c{b.mid(at, 4).toStdString(), U32(b, at + 4), at + 8};
    if (c.body + c.size > to) {
      return {};
    }
    out.push_back(c);
    at = c.body + c.size + (c.size % 2);
  }
  if (at != to) {
    return {};
  }
  return out;
}

struct WaveCase {
  const char* name;
  std::uint32_t rate;
  std::uint32_t samples;
  std::vector<std::string> chunks;
};

const WaveCase kWaves[] = {
    {"HIT", 11025, 3583, {"fmt ", "data", "LIST"}},
    {"MISS", 8000, 2153, {"fmt ", "data"}},
};

TEST(ShotSounds, AreMono8BitPcmWithTheirExactChunkLayout) {
  for (const WaveCase& w : kWaves) {
    SCOPED_TRACE(w.name);
    const QByteArray file = zelkor::assets::LoadWave(w.name);
    ASSERT_GE(file.size(), 12);
    EXPECT_EQ(file.left(4), "RIFF");
    EXPECT_EQ(U32(file, 4), file.size() - 8);
    EXPECT_EQ(file.mid(8, 4), "WAVE");

    const std::vector<RiffChunk> chunks = Chunks(file, 12, file.size());
    std::vector<std::string> ids;
    ids.reserve(chunks.size());
    for (const RiffChunk& c : chunks) {
      ids.push_back(c.id);
    }
    ASSERT_EQ(ids, w.chunks);

    const RiffChunk& fmt = chunks[0];
    ASSERT_EQ(fmt.size, 16u);
    EXPECT_EQ(U16(file, fmt.body), 1);      // PCM
    EXPECT_EQ(U16(file, fmt.body + 2), 1);  // channels
    EXPECT_EQ(U32(file, fmt.body + 4), w.rate);
    EXPECT_EQ(U32(file, fmt.body + 8), w.rate);  // bytes a second
    EXPECT_EQ(U16(file, fmt.body + 12), 1);      // block alignment
    EXPECT_EQ(U16(file, fmt.body + 14), 8);      // bits a sample

    const RiffChunk& data = chunks[1];
    EXPECT_EQ(data.size, w.samples);
    // An odd data chunk is followed by one pad byte.
    ASSERT_EQ(w.samples % 2, 1u);
    EXPECT_EQ(file.at(data.body + data.size), '\0');
  }
}

TEST(ShotSounds, OnlyTheHitNamesItsSoundEditor) {
  const QByteArray hit = zelkor::assets::LoadWave("HIT");
  const std::vector<RiffChunk> chunks = Chunks(hit, 12, hit.size());
  ASSERT_EQ(chunks.size(), 3u);
  const RiffChunk& list = chunks[2];
  EXPECT_EQ(hit.mid(list.body, 4), "INFO");
  const std::vector<RiffChunk> info = Chunks(hit, list.body + 4, list.body + list.size);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].id, "ISFT");
  const QByteArray software = hit.mid(info[0].body, info[0].size);
  EXPECT_TRUE(software.endsWith('\0'));
  EXPECT_GT(QByteArray(software.constData()).size(), 3);
}

// The samples of the data chunk, as deviations from silence (128).
std::vector<int> Samples(const QByteArray& file) {
  const std::vector<RiffChunk> chunks = Chunks(file, 12, file.size());
  std::vector<int> out;
  if (chunks.size() < 2) {
    return out;
  }
  out.reserve(chunks[1].size);
  for (std::uint32_t i = 0; i < chunks[1].size; ++i) {
    out.push_back(static_cast<unsigned char>(file.at(chunks[1].body + i)) - 128);
  }
  return out;
}

TEST(ShotSounds, AreClearlyHeardWithoutClippingOrClicks) {
  for (const WaveCase& w : kWaves) {
    SCOPED_TRACE(w.name);
    const std::vector<int> s = Samples(zelkor::assets::LoadWave(w.name));
    ASSERT_EQ(s.size(), w.samples);
    int peak = 0;
    int clipped = 0;
    double energy = 0;
    for (int v : s) {
      peak = std::max(peak, std::abs(v));
      clipped += v <= -128 || v >= 127;
      energy += v * v;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GE(peak, 80);
    EXPECT_GE(std::sqrt(energy / s.size()), 12.0);
    // It starts and stops at silence: it swells in over the first millisecond and has died
    // away over the last two, so neither end clicks.
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    const size_t ms = w.rate / 1000;
    for (size_t i = 0; i < ms; ++i) {
      EXPECT_LE(std::abs(s[i]), peak / 2) << "at sample " << i;
    }
    for (size_t i = s.size() - 2 * ms; i < s.size(); ++i) {
      EXPECT_LE(std::abs(s[i]), 4) << "at sample " << i;
    }
  }
}

}  // namespace
