// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/Random.h"

#include <chrono>

namespace zelkor {

// Takes the time since the last UTC midnight from the system clock; the count stays below
// 86,400,000, so 32 bits hold it.
uint32_t MillisecondsSinceMidnightUtc() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceMidnight = now - floor<days>(now);
  return static_cast<uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

}  // namespace zelkor
