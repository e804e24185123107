// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/Hooks.h"

namespace zelkor {

// A clock that calls its tick once a period while it is enabled. The schedule is kept here, so
// every kind keeps the same one: the first tick comes one full period after enabling,
// disabling drops the part of the period that has passed, enabling an enabled clock changes
// nothing, a new interval on an enabled clock starts a new full period, and an interval of
// zero keeps an enabled clock silent. A kind only says how a period is started and stopped:
// the window's clocks run on real time (platform/Timer.h); tests and long runs put them on a
// virtual time line (engine/VirtualClock.h).
class PeriodicClock {
 public:
  using Tick = std::function<void()>;

  PeriodicClock() = default;
  PeriodicClock(const PeriodicClock&) = delete;
  PeriodicClock& operator=(const PeriodicClock&) = delete;
  virtual ~PeriodicClock() = default;

  void SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    if (enabled_) StartPeriod();
  }
  int Interval() const { return interval_; }
  void SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) {
      StartPeriod();
    } else {
      StopPeriod();
    }
  }
  bool Enabled() const { return enabled_; }
  // What runs at each tick; one at a time, the last one set.
  void OnTick(Tick tick) { tick_ = std::move(tick); }

 protected:
  // A full period starts now; with an interval of zero none does.
  virtual void StartPeriod() = 0;
  // No tick is due any more.
  virtual void StopPeriod() = 0;
  // Runs the tick function, from a copy: a tick may set another one, or end its clock.
  void RunTick() const {
    if (!tick_) return;
    const Tick tick = tick_;
    tick();
  }

 private:
  int interval_ = 1000;
  bool enabled_ = false;
  Tick tick_;
};

// Makes the clock that stands for one of the game's two clocks.
using ClockFactory = std::function<std::unique_ptr<PeriodicClock>(Clock which)>;

}  // namespace zelkor
