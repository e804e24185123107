// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace zelkor {

// The game's one pseudo-random generator: a 32-bit linear congruential generator
// (seed := seed * 134775813 + 1 mod 2^32). A draw in 0..n-1 is the upper 32 bits of
// the new seed times n, so small ranges use the generator's best (high) bits.
class Lcg {
 public:
  void Seed(uint32_t seed) { seed_ = seed; }
  uint32_t SeedValue() const { return seed_; }

  uint32_t Draw(uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
  }

 private:
  uint32_t seed_ = 0;
};

// Milliseconds elapsed since midnight in universal time: the seed of every new game.
uint32_t MillisecondsSinceMidnightUtc();

}  // namespace zelkor
