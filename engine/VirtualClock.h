// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Hooks.h"
#include "engine/PeriodicClock.h"

namespace zelkor {

class VirtualTime;

// A clock on a virtual time line: it ticks only when the line is advanced, so whole games run
// in microseconds. Tests and long runs drive the engine and the window with it.
class VirtualClock final : public PeriodicClock {
 public:
  VirtualClock(VirtualTime& time, Clock which);
  ~VirtualClock() override;

  // Milliseconds to the next tick, or -1 when no tick is due.
  int64_t RemainingTime() const;

 private:
  friend class VirtualTime;
  void StartPeriod() override;
  void StopPeriod() override {}
  bool Due() const { return Enabled() && Interval() > 0; }

  VirtualTime& time_;
  Clock which_;
  int64_t due_ = 0;
  uint64_t enabledOrder_ = 0;
};

// The time line the virtual clocks run on. It must outlive every clock made on it.
class VirtualTime {
 public:
  VirtualTime() = default;
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;

  std::unique_ptr<VirtualClock> Make(Clock which) {
    return std::make_unique<VirtualClock>(*this, which);
  }
  // Makes every clock asked for on this line.
  ClockFactory Factory() {
    return [this](Clock which) -> std::unique_ptr<PeriodicClock> { return Make(which); };
  }
  // Whether a clock made for `which` is there and enabled.
  bool Enabled(Clock which) const;

  int64_t Now() const { return now_; }
  // Runs every tick that falls due up to and including now + ms, in time order; the clock
  // that was enabled first fires first when two are due at the same moment.
  void Advance(int64_t ms);
  // Advances to the next tick of any clock and runs it; false when none is due.
  bool RunNextTick();
  // Time of the next tick, or -1 when none is due.
  int64_t NextDue() const;

 private:
  friend class VirtualClock;
  VirtualClock* Next() const;

  std::vector<VirtualClock*> clocks_;
  int64_t now_ = 0;
  uint64_t order_ = 0;
};

}  // namespace zelkor
