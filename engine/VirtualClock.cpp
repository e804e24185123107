#include "engine/VirtualClock.h"

#include <utility>

#include "engine/Game.h"

namespace zelkor {

VirtualClock::VirtualClock() {
  Get(Clock::Main).period = kMainClockPeriodMs;
  Get(Clock::Boat).period = kBoatClockPeriodMs;
}

void VirtualClock::OnTick(Clock clock, Tick tick) { Get(clock).tick = std::move(tick); }

void VirtualClock::SetPeriod(Clock clock, int64_t periodMs) { Get(clock).period = periodMs; }

void VirtualClock::SetEnabled(Clock clock, bool enabled) {
  Timer& t = Get(clock);
  if (enabled == t.enabled) return;
  t.enabled = enabled;
  if (enabled) {
    t.due = now_ + t.period;
    t.enabledOrder = ++order_;
  }
}

bool VirtualClock::Enabled(Clock clock) const { return Get(clock).enabled; }

int VirtualClock::NextIndex() const {
  int best = -1;
  for (int i = 0; i < 2; ++i) {
    const Timer& t = timers_[i];
    if (!t.enabled) continue;
    if (best < 0 || t.due < timers_[best].due ||
        (t.due == timers_[best].due && t.enabledOrder < timers_[best].enabledOrder)) {
      best = i;
    }
  }
  return best;
}

int64_t VirtualClock::NextDue() const {
  const int i = NextIndex();
  return i < 0 ? -1 : timers_[i].due;
}

bool VirtualClock::RunNextTick() {
  const int i = NextIndex();
  if (i < 0) return false;
  Timer& t = timers_[i];
  now_ = t.due;
  t.due += t.period;
  if (t.tick) t.tick();
  return true;
}

void VirtualClock::Advance(int64_t ms) {
  const int64_t end = now_ + ms;
  for (;;) {
    const int64_t due = NextDue();
    if (due < 0 || due > end) break;
    RunNextTick();
  }
  now_ = end;
}

}  // namespace zelkor
