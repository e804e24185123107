// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/VirtualClock.h"
#include "platform/Timer.h"

namespace zelkor {
namespace {

// The two kinds of clock, each with a way to let time pass. Real time is waited for and is
// kept to a few short periods; no test asserts how late a real tick may come.
struct OnRealTime {
  std::unique_ptr<TTimer> Make() { return std::make_unique<TTimer>(); }
  void Pass(int milliseconds) { QTest::qWait(milliseconds); }
  // Lets time pass until `done`, for up to five seconds; whether it came.
  bool PassUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
  int64_t Now() const { return since_.elapsed(); }

 private:
  QElapsedTimer since_ = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
};

struct OnVirtualTime {
  std::unique_ptr<VirtualClock> Make() { return time_.Make(Clock::Main); }
  void Pass(int milliseconds) { time_.Advance(milliseconds); }
  bool PassUntil(const std::function<bool()>& done) {
    const int64_t end = time_.Now() + 5000;
    while (!done()) {
      const int64_t due = time_.NextDue();
      if (due < 0 || due > end) return false;
      time_.RunNextTick();
    }
    return true;
  }
  int64_t Now() const { return time_.Now(); }

 private:
  VirtualTime time_;
};

// What every clock shares, on real time and on the virtual time line alike.
template <typename Time>
class ClockSchedule : public ::testing::Test {
 protected:
  Time time;
};
using Times = ::testing::Types<OnRealTime, OnVirtualTime>;
class TimeNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, OnRealTime> ? "RealTime" : "VirtualTime";
  }
};
TYPED_TEST_SUITE(ClockSchedule, Times, TimeNames);

TYPED_TEST(ClockSchedule, StartsDisabledWithTheDefaultPeriod) {
  auto clock = this->time.Make();
  EXPECT_FALSE(clock->Enabled());
  EXPECT_EQ(clock->Interval(), 1000);
  EXPECT_EQ(clock->RemainingTime(), -1);
  int ticks = 0;
  clock->OnTick([&ticks] { ++ticks; });
  this->time.Pass(120);
  EXPECT_EQ(ticks, 0);
}

TYPED_TEST(ClockSchedule, FirstTickComesOneFullPeriodAfterEnabling) {
  auto clock = this->time.Make();
  clock->SetInterval(150);
  int ticks = 0;
  int64_t firstTickAt = -1;
  const int64_t enabledAt = this->time.Now();
  clock->OnTick([&] {
    if (ticks++ == 0) firstTickAt = this->time.Now() - enabledAt;
  });
  clock->SetEnabled(true);
  EXPECT_TRUE(clock->Enabled());
  EXPECT_GT(clock->RemainingTime(), 100);
  ASSERT_TRUE(this->time.PassUntil([&] { return ticks >= 2; }));
  EXPECT_GE(firstTickAt, 149);
}

TYPED_TEST(ClockSchedule, EnablingAnEnabledClockKeepsItsSchedule) {
  auto clock = this->time.Make();
  clock->SetInterval(1000);
  clock->SetEnabled(true);
  this->time.Pass(120);
  clock->SetEnabled(true);
  EXPECT_TRUE(clock->Enabled());
  EXPECT_LE(clock->RemainingTime(), 900);
}

TYPED_TEST(ClockSchedule, DisablingDiscardsThePartOfThePeriodThatHasPassed) {
  auto clock = this->time.Make();
  clock->SetInterval(1000);
  int ticks = 0;
  clock->OnTick([&ticks] { ++ticks; });
  clock->SetEnabled(true);
  this->time.Pass(120);
  clock->SetEnabled(false);
  EXPECT_FALSE(clock->Enabled());
  EXPECT_EQ(clock->RemainingTime(), -1);
  clock->SetEnabled(true);
  EXPECT_GT(clock->RemainingTime(), 950);
  EXPECT_EQ(ticks, 0);
}

TYPED_TEST(ClockSchedule, ANewIntervalStartsAFullPeriodAndZeroKeepsItSilent) {
  auto clock = this->time.Make();
  clock->SetEnabled(true);
  this->time.Pass(120);
  clock->SetInterval(2000);
  EXPECT_GT(clock->RemainingTime(), 1950);

  int ticks = 0;
  clock->OnTick([&ticks] { ++ticks; });
  clock->SetInterval(0);
  this->time.Pass(50);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(clock->Enabled());
  clock->SetInterval(10);
  EXPECT_TRUE(this->time.PassUntil([&ticks] { return ticks > 0; }));
}

// The window's clocks tick on while a menu, a modal window or the name prompt runs its own
// loop, also when that loop was opened inside another clock's tick.
TEST(Timer, TicksInsideANestedEventLoop) {
  TTimer outer;
  TTimer inner;
  outer.SetInterval(10);
  inner.SetInterval(10);
  int innerTicks = 0;
  int ticksWhileNested = -1;
  QEventLoop nested;
  inner.OnTick([&] {
    if (++innerTicks == 3) nested.quit();
  });
  outer.OnTick([&] {
    outer.SetEnabled(false);
    innerTicks = 0;
    // A watchdog, so a clock that never ticks fails the test rather than hanging it.
    QTimer::singleShot(5000, &nested, &QEventLoop::quit);
    nested.exec();
    ticksWhileNested = innerTicks;
  });
  outer.SetEnabled(true);
  inner.SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticksWhileNested >= 0; }, 10000));
  EXPECT_GE(ticksWhileNested, 3);
}

// A tick runs the clock's function first, then signals the others that listen.
TEST(Timer, EachTickRunsItsFunctionThenSignals) {
  TTimer timer;
  timer.SetInterval(10);
  std::vector<std::string> steps;
  timer.OnTick([&steps] { steps.emplace_back("tick"); });
  QObject::connect(&timer, &TTimer::Timer, [&steps] { steps.emplace_back("signal"); });
  timer.SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&steps] { return steps.size() >= 2; }, 5000));
  timer.SetEnabled(false);
  EXPECT_EQ(steps[0], "tick");
  EXPECT_EQ(steps[1], "signal");
}

// On the virtual line the times are exact and the order of clocks due together is fixed.
struct LineCase {
  const char* Name;
  std::function<void(VirtualTime&, VirtualClock& a, VirtualClock& b)> Steps;
  std::vector<std::string> Expected;  // "a@150": which clock ticked, and when
};

TEST(VirtualTime, RunsTicksInTimeOrderAndTheEarlierEnabledFirstOnATie) {
  const LineCase cases[] = {
      {"a whole period each, on a line advanced by parts",
       [](VirtualTime& t, VirtualClock& a, VirtualClock&) {
         a.SetInterval(150);
         a.SetEnabled(true);
         t.Advance(149);
         t.Advance(1);
         t.Advance(300);
       },
       {"a@150", "a@300", "a@450"}},
      {"two clocks interleave, and a tie goes to the one enabled first",
       [](VirtualTime& t, VirtualClock& a, VirtualClock& b) {
         b.SetInterval(300);
         a.SetInterval(150);
         b.SetEnabled(true);
         a.SetEnabled(true);
         t.Advance(600);
       },
       {"a@150", "b@300", "a@300", "a@450", "b@600", "a@600"}},
      {"re-enabling later moves a clock behind on a tie",
       [](VirtualTime& t, VirtualClock& a, VirtualClock& b) {
         a.SetInterval(100);
         b.SetInterval(100);
         a.SetEnabled(true);
         b.SetEnabled(true);
         t.Advance(50);
         a.SetEnabled(false);
         t.Advance(50);
         a.SetEnabled(true);
         t.Advance(250);
       },
       {"b@100", "b@200", "a@200", "b@300", "a@300"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.Name);
    VirtualTime time;
    auto a = time.Make(Clock::Main);
    auto b = time.Make(Clock::Boat);
    std::vector<std::string> seen;
    a->OnTick([&] { seen.push_back("a@" + std::to_string(time.Now())); });
    b->OnTick([&] { seen.push_back("b@" + std::to_string(time.Now())); });
    c.Steps(time, *a, *b);
    EXPECT_EQ(seen, c.Expected);
  }
}

TEST(VirtualTime, KnowsItsClocksOnlyWhileTheyLive) {
  VirtualTime time;
  EXPECT_FALSE(time.RunNextTick());
  EXPECT_EQ(time.NextDue(), -1);
  {
    auto boat = time.Make(Clock::Boat);
    boat->SetInterval(150);
    boat->SetEnabled(true);
    EXPECT_TRUE(time.Enabled(Clock::Boat));
    EXPECT_FALSE(time.Enabled(Clock::Main));
    EXPECT_EQ(time.NextDue(), 150);
    ASSERT_TRUE(time.RunNextTick());
    EXPECT_EQ(time.Now(), 150);
  }
  EXPECT_FALSE(time.Enabled(Clock::Boat));
  EXPECT_EQ(time.NextDue(), -1);
  EXPECT_FALSE(time.RunNextTick());
  EXPECT_EQ(time.Now(), 150);
}

// A clock's factory hands out clocks that the game's code can drive through the interface.
TEST(VirtualTime, ItsFactoryMakesClocksOnTheLine) {
  VirtualTime time;
  const ClockFactory make = time.Factory();
  std::unique_ptr<PeriodicClock> main = make(Clock::Main);
  int ticks = 0;
  main->OnTick([&ticks] { ++ticks; });
  main->SetEnabled(true);
  EXPECT_TRUE(time.Enabled(Clock::Main));
  time.Advance(3000);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace zelkor
