// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The ring the music is rendered ahead into: what the audio callback hands out of it, across
// plays and stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/MusicRing.h"

namespace zelkor::audio {
namespace {

constexpr int kBlock = MusicRing::kBlockFrames;
constexpr int16_t kLevel = 10000;

// Renders `count` blocks of the epoch at a steady level, the last marked as the play's end.
void Render(MusicRing& ring, uint32_t epoch, int count, bool end = false) {
  for (int i = 0; i < count; ++i) {
    MusicRing::Block& block = ring.NextToWrite();
    block.Samples.fill(kLevel);
    block.Epoch = epoch;
    block.End = end && i == count - 1;
    ring.Publish();
  }
}

std::vector<int16_t> Read(MusicRing& ring, int frames, uint32_t epoch, bool* ended = nullptr) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * kOutputChannels, -1);
  const bool end = ring.Read(out.data(), frames, epoch, true);
  if (ended != nullptr) *ended = end;
  return out;
}

TEST(MusicRing, HandsOutTheBlocksInTurnAndTellsTheEndOnceItsBlockIsOut) {
  MusicRing ring;
  Render(ring, 0, 3, true);
  bool ended = true;
  std::vector<int16_t> out = Read(ring, 2 * kBlock + kBlock / 2, 0, &ended);
  EXPECT_FALSE(ended) << "the end's block is not out yet";
  for (int16_t s : out) ASSERT_EQ(s, kLevel);
  out = Read(ring, kBlock / 2 + 100, 0, &ended);
  EXPECT_TRUE(ended);
  // Then silence, counted as starved while music was expected.
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], i < size_t{kBlock / 2} * kOutputChannels ? kLevel : 0) << i;
  }
  EXPECT_EQ(ring.Starved(), 100u);
  EXPECT_EQ(ring.Filled(), 0);
}

TEST(MusicRing, ANewEpochFadesOutTheEarlierOneAndDropsItsRest) {
  MusicRing ring;
  Render(ring, 0, 8);
  Read(ring, 100, 0);
  Render(ring, 1, 2);
  const std::vector<int16_t> out = Read(ring, MusicRing::kFadeFrames + 2 * kBlock, 1);
  // A fall to silence over the fade, never rising on the way.
  for (int i = 1; i < MusicRing::kFadeFrames; ++i) {
    ASSERT_LE(out[static_cast<size_t>(i) * kOutputChannels],
              out[static_cast<size_t>(i - 1) * kOutputChannels]);
  }
  EXPECT_GT(out[0], kLevel * 99 / 100);
  EXPECT_LT(out[static_cast<size_t>(MusicRing::kFadeFrames - 1) * kOutputChannels], kLevel / 100);
  // Then the new play from its first frame: the rest of the earlier one is gone.
  for (size_t i = size_t{MusicRing::kFadeFrames} * kOutputChannels; i < out.size(); ++i) {
    ASSERT_EQ(out[i], kLevel) << i;
  }
  EXPECT_EQ(ring.Filled(), 0);
  EXPECT_EQ(ring.FadedEpoch(), 1u);
}

TEST(MusicRing, AStopFadesWhatIsLeftAndThenGivesSilenceUncounted) {
  MusicRing ring;
  Render(ring, 3, 4);
  std::vector<int16_t> out(static_cast<size_t>(2 * kBlock) * kOutputChannels);
  ring.Read(out.data(), 2 * kBlock, 4, false);
  EXPECT_EQ(out.back(), 0);
  EXPECT_EQ(out[0], kLevel * MusicRing::kFadeFrames / (MusicRing::kFadeFrames + 1));
  EXPECT_EQ(ring.Starved(), 0u) << "no music was expected";
  EXPECT_EQ(ring.Filled(), 0);
  EXPECT_EQ(ring.FadedEpoch(), 4u);
}

}  // namespace
}  // namespace zelkor::audio
