// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VirtualClock.h"

#include <algorithm>

namespace zelkor {

// Runs clocks on simulated milliseconds: a clock registers itself with its time line, which scans
// the registered clocks for the earliest due one. Time moves only when a tick runs or an advance
// ends.
VirtualClock::VirtualClock(VirtualTime& time, Clock which) : time_(time), which_(which) {
  time_.clocks_.push_back(this);
}

VirtualClock::~VirtualClock() { std::erase(time_.clocks_, this); }

void VirtualClock::StartPeriod() {
  due_ = time_.now_ + Interval();
  // A restarted period takes a new number, so it loses ties to periods started earlier.
  enabledOrder_ = ++time_.order_;
}

int64_t VirtualClock::RemainingTime() const { return Due() ? due_ - time_.now_ : -1; }

bool VirtualTime::Enabled(Clock which) const {
  return std::any_of(clocks_.begin(), clocks_.end(),
                     [which](const VirtualClock* c) { return c->which_ == which && c->Enabled(); });
}

VirtualClock* VirtualTime::Next() const {
  VirtualClock* best = nullptr;
  for (VirtualClock* c : clocks_) {
    if (!c->Due()) continue;
    if (best == nullptr || c->due_ < best->due_ ||
        (c->due_ == best->due_ && c->enabledOrder_ < best->enabledOrder_)) {
      best = c;
    }
  }
  return best;
}

int64_t VirtualTime::NextDue() const {
  const VirtualClock* next = Next();
  return next == nullptr ? -1 : next->due_;
}

bool VirtualTime::RunNextTick() {
  VirtualClock* next = Next();
  if (next == nullptr) return false;
  now_ = next->due_;
  // Set before the tick runs, because the tick may disable, restart or destroy this clock.
  next->due_ += next->Interval();
  next->RunTick();
  return true;
}

void VirtualTime::Advance(int64_t ms) {
  const int64_t end = now_ + ms;
  for (;;) {
    // Asked anew each round, as a tick can change the schedule: a 150 ms clock just enabled ticks
    // at 150, 300 and 450 in Advance(450).
    const int64_t due = NextDue();
    if (due < 0 || due > end) break;
    RunNextTick();
  }
  now_ = end;
}

}  // namespace zelkor
