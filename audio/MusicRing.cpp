// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MusicRing.h"

#include <algorithm>
#include <cstring>

namespace zelkor::audio {

// Walks the blocks from read_ towards write_, resuming at offset_: frames of `epoch` are copied,
// others faded while fade_left_ lasts and then dropped, and what stays unfilled becomes silence.
bool MusicRing::Read(int16_t* out, int frames, uint32_t epoch, bool expected) {
  if (epoch != epoch_) {
    epoch_ = epoch;
    fade_left_ = kFadeFrames;
  }
  bool ended = false;
  while (frames > 0) {
    const uint32_t read = read_.load(std::memory_order_relaxed);
    // Acquire pairs with the release in Publish, so a block seen here is fully written.
    if (read == write_.load(std::memory_order_acquire)) break;
    const Block& block = blocks_[read % kBlocks];
    const int16_t* from = block.Samples.data() + static_cast<ptrdiff_t>(offset_) * kOutputChannels;
    int step = std::min(frames, kBlockFrames - offset_);
    if (block.Epoch == epoch) {
      fade_left_ = 0;  // nothing of the earlier play is left to fade
      std::memcpy(out, from, static_cast<size_t>(step) * kOutputChannels * sizeof(int16_t));
      out += static_cast<ptrdiff_t>(step) * kOutputChannels;
      frames -= step;
    } else if (fade_left_ > 0) {
      // A straight line down to silence, from where the earlier play is.
      step = std::min(step, fade_left_);
      for (int i = 0; i < step; ++i) {
        // With 441 fade frames the gain falls from 441/442 to 1/442, carrying on across blocks and
        // calls through fade_left_.
        const int gain = fade_left_ - i;
        for (int c = 0; c < kOutputChannels; ++c) {
          *out++ = static_cast<int16_t>(from[i * kOutputChannels + c] * gain / (kFadeFrames + 1));
        }
      }
      frames -= step;
      fade_left_ -= step;
    } else {
      // Dropping fills no output, so frames stays unchanged and the loop tries the next block.
      step = kBlockFrames - offset_;  // the rest of an earlier play's block is dropped
    }
    offset_ += step;
    if (offset_ == kBlockFrames) {
      ended = ended || (block.Epoch == epoch && block.End);
      offset_ = 0;
      // Gives the slot back to the renderer; block must not be read after this.
      read_.store(read + 1, std::memory_order_release);
    }
  }
  if (frames > 0) {
    std::memset(out, 0, static_cast<size_t>(frames) * kOutputChannels * sizeof(int16_t));
    // After silence, a resumed fade would jump back up from zero.
    fade_left_ = 0;
    if (expected) starved_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
  }
  if (fade_left_ == 0) faded_epoch_.store(epoch_, std::memory_order_release);
  return ended;
}

}  // namespace zelkor::audio
