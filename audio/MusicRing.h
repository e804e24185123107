// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "audio/Output.h"

namespace zelkor::audio {

// The music rendered ahead of the output: a ring of blocks that one thread renders and the
// audio callback copies out, neither waiting for the other. Each block carries the epoch of
// the play it belongs to; a play or a stop starts a new epoch, and the callback fades out what
// it still holds of the earlier one over kFadeFrames and drops the rest, so that a change is
// heard at once and without a click.
class MusicRing {
 public:
  static constexpr int kBlockFrames = 512;
  static constexpr int kBlocks = 24;                     // 279 ms at the output's rate
  static constexpr int kFadeFrames = kOutputRate / 100;  // 10 ms

  struct Block {
    std::array<int16_t, size_t{kBlockFrames} * kOutputChannels> Samples{};
    uint32_t Epoch = 0;
    bool End = false;  // the play's last event played in this block
  };

  // The rendering thread: the blocks it may fill, the next of them, and handing it over.
  int Free() const { return kBlocks - Filled(); }
  Block& NextToWrite() { return blocks_[write_.load(std::memory_order_relaxed) % kBlocks]; }
  void Publish() { write_.fetch_add(1, std::memory_order_release); }

  // Blocks rendered and not yet handed out wholly.
  int Filled() const {
    return static_cast<int>(write_.load(std::memory_order_acquire) -
                            read_.load(std::memory_order_acquire));
  }

  // The audio callback: fills `frames` interleaved frames with the music of `epoch`, silence
  // where none is rendered yet (counted in Starved() when `expected`). True when it has handed
  // out the whole block in which that play's last event played.
  bool Read(int16_t* out, int frames, uint32_t epoch, bool expected);

  // Forgets every block; only while neither thread uses the ring.
  void Reset() {
    read_.store(write_.load());
    offset_ = 0;
    fade_left_ = 0;
  }

  // The latest epoch whose change the callback has faded (or found nothing to fade for).
  uint32_t FadedEpoch() const { return faded_epoch_.load(std::memory_order_acquire); }
  // Frames of silence the callback gave while music was expected, since the ring was made.
  uint64_t Starved() const { return starved_.load(std::memory_order_relaxed); }

 private:
  std::array<Block, kBlocks> blocks_{};
  std::atomic<uint32_t> write_{0};
  std::atomic<uint32_t> read_{0};
  std::atomic<uint32_t> faded_epoch_{0};
  std::atomic<uint64_t> starved_{0};
  // The callback's own.
  int offset_ = 0;  // frames of the block at read_ already handed out
  uint32_t epoch_ = 0;
  int fade_left_ = 0;
};

}  // namespace zelkor::audio
