#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/Hooks.h"

namespace zelkor {

// The two game clocks on a virtual time line, with the semantics of the window's timers: an
// enabled clock first ticks one full period after it was enabled, disabling it discards the
// part of the period that has passed, and enabling an enabled clock changes nothing. Whole
// games run in microseconds; tests and soak runs drive the engine with it.
class VirtualClock {
 public:
  using Tick = std::function<void()>;

  VirtualClock();

  void OnTick(Clock clock, Tick tick);
  void SetPeriod(Clock clock, int64_t periodMs);
  void SetEnabled(Clock clock, bool enabled);
  bool Enabled(Clock clock) const;

  int64_t Now() const { return now_; }
  // Runs every tick that falls due up to and including now + ms, in time order; the clock
  // that was enabled first fires first when two are due at the same moment.
  void Advance(int64_t ms);
  // Advances to the next tick of any clock and runs it; false when both are stopped.
  bool RunNextTick();
  // Time of the next tick, or -1 when both clocks are stopped.
  int64_t NextDue() const;

 private:
  struct Timer {
    int64_t period = 1000;
    bool enabled = false;
    int64_t due = 0;
    uint64_t enabledOrder = 0;
    Tick tick;
  };
  Timer& Get(Clock clock) { return timers_[static_cast<int>(clock)]; }
  const Timer& Get(Clock clock) const { return timers_[static_cast<int>(clock)]; }
  int NextIndex() const;

  std::array<Timer, 2> timers_;
  int64_t now_ = 0;
  uint64_t order_ = 0;
};

}  // namespace zelkor
