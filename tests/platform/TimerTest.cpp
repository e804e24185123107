#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "platform/Timer.h"

namespace zelkor {
namespace {

// Waiting is kept to a few short periods; no test asserts how late a tick may come.
TEST(Timer, StartsDisabledWithTheDefaultPeriod) {
  TTimer timer;
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  EXPECT_EQ(timer.RemainingTime(), -1);
}

TEST(Timer, FirstTickComesOneFullPeriodAfterEnabling) {
  TTimer timer;
  timer.SetInterval(150);
  int ticks = 0;
  QElapsedTimer sinceEnabled;
  qint64 firstTickAt = -1;
  QObject::connect(&timer, &TTimer::Timer, [&] {
    if (ticks++ == 0) firstTickAt = sinceEnabled.elapsed();
  });
  sinceEnabled.start();
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_GT(timer.RemainingTime(), 100);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
  EXPECT_GE(firstTickAt, 149);
}

TEST(Timer, EnablingAnEnabledTimerKeepsItsSchedule) {
  TTimer timer;
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  QTest::qWait(120);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_LE(timer.RemainingTime(), 900);
}

TEST(Timer, DisablingDiscardsThePartOfThePeriodThatHasPassed) {
  TTimer timer;
  timer.SetInterval(1000);
  int ticks = 0;
  QObject::connect(&timer, &TTimer::Timer, [&ticks] { ++ticks; });
  timer.SetEnabled(true);
  QTest::qWait(120);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.RemainingTime(), -1);
  timer.SetEnabled(true);
  EXPECT_GT(timer.RemainingTime(), 950);
  EXPECT_EQ(ticks, 0);
}

TEST(Timer, ANewIntervalStartsAFullPeriodAndZeroKeepsItSilent) {
  TTimer timer;
  timer.SetEnabled(true);
  QTest::qWait(120);
  timer.SetInterval(2000);
  EXPECT_GT(timer.RemainingTime(), 1950);

  int ticks = 0;
  QObject::connect(&timer, &TTimer::Timer, [&ticks] { ++ticks; });
  timer.SetInterval(0);
  QTest::qWait(50);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.Enabled());
  timer.SetInterval(10);
  EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks > 0; }, 2000));
}

}  // namespace
}  // namespace zelkor
