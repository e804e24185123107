#pragma once

#include <functional>
#include <memory>

#include "engine/Hooks.h"

namespace zelkor {

// A clock that calls its tick once a period while it is enabled. Every implementation keeps
// the same schedule: the first tick comes one full period after enabling, disabling drops the
// part of the period that has passed, enabling an enabled clock changes nothing, a new
// interval on an enabled clock starts a new full period, and an interval of zero keeps an
// enabled clock silent. The window's clocks run on real time (platform/Timer.h); tests and
// long runs put them on a virtual time line (engine/VirtualClock.h).
class PeriodicClock {
 public:
  using Tick = std::function<void()>;

  PeriodicClock() = default;
  PeriodicClock(const PeriodicClock&) = delete;
  PeriodicClock& operator=(const PeriodicClock&) = delete;
  virtual ~PeriodicClock() = default;

  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  // What runs at each tick; one at a time, the last one set.
  virtual void OnTick(Tick tick) = 0;
};

// Makes the clock that stands for one of the game's two clocks.
using ClockFactory = std::function<std::unique_ptr<PeriodicClock>(Clock which)>;

}  // namespace zelkor
