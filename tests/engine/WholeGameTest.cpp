// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/VirtualClock.h"
#include "tests/engine/RecordingHooks.h"

namespace zelkor {
namespace {

using doubles::RecordingHooks;

enum class Phase { Idle, Running, Paused, Over };

// A game whose clocks run on a virtual time line, as the window's timers would.
struct Table {
  RecordingHooks hooks;
  VirtualTime clock;
  std::unique_ptr<VirtualClock> main = clock.Make(Clock::Main);
  std::unique_ptr<VirtualClock> boat = clock.Make(Clock::Boat);
  Game game{hooks, [] { return 4242u; }};

  Table() {
    hooks.Clocks = {main.get(), boat.get()};
    hooks.Watched = &game;
    main->SetInterval(kMainClockPeriodMs);
    boat->SetInterval(kBoatClockPeriodMs);
    main->OnTick([this] { game.tmrMainTimer(); });
    boat->OnTick([this] { game.tmrBoatTimer(); });
    game.ResetGame();
  }

  Phase Now() const {
    const GameState& s = game.State();
    if (s.Playing) return s.Paused ? Phase::Paused : Phase::Running;
    return s.Shots > 0 || s.TimeLeft <= 0 ? Phase::Over : Phase::Idle;
  }

  // Runs until the game ends; the time it ended at.
  int64_t RunToEnd() {
    while (game.State().Playing && clock.RunNextTick()) {
    }
    return clock.Now();
  }

  void Enter(Phase phase) {
    if (phase == Phase::Idle) return;
    game.NewClick();
    clock.Advance(400);
    if (phase == Phase::Paused) game.mnuPauseOrResumeClick();
    if (phase == Phase::Over) {
      game.imgFormMouseDown();
      RunToEnd();
    }
    hooks.Take();
  }
};

TEST(WholeGame, EndsAtTheFirstShipTickAfter59Seconds) {
  Table t;
  t.game.NewClick();
  EXPECT_EQ(t.RunToEnd(), 59100);  // the 59th second ends at 59000, the next ship tick at 59100
  EXPECT_EQ(t.game.State().TimeLeft, 0);
  EXPECT_FALSE(t.clock.Enabled(Clock::Main));
  EXPECT_FALSE(t.clock.Enabled(Clock::Boat));
  const std::vector<std::string> log = t.hooks.Take();
  int drawTimes = 0;
  for (const std::string& line : log) drawTimes += line.rfind("DrawTime", 0) == 0;
  EXPECT_EQ(drawTimes, 60) << "59 and every second down to 00";
  EXPECT_EQ(log[log.size() - 2], "Show StatisticValue");
}

// A game without a shot ends quietly: no division of 0 by 0, and the statistics say so.
TEST(WholeGame, WithoutAShotShowsNoShotsAndNoAccuracy) {
  Table t;
  t.game.NewClick();
  t.RunToEnd();
  const std::vector<std::string> log = t.hooks.Take();
  EXPECT_EQ(log.end()[-4], "Text 0\r\n0%");
  EXPECT_EQ(log.back(), "IsHighScore");
}

TEST(WholeGame, PressesAfterTheLastSecondStillCount) {
  Table t;
  t.game.NewClick();
  t.clock.Advance(59000);
  ASSERT_EQ(t.game.State().TimeLeft, 0);
  ASSERT_TRUE(t.game.State().Playing);
  t.clock.Advance(90);
  t.game.imgFormMouseDown();
  EXPECT_EQ(t.game.State().Shots, 1);
  EXPECT_EQ(t.RunToEnd(), 59100);
  EXPECT_EQ(t.hooks.Take().end()[-4], "Text 1\r\n0%");
}

// Resuming starts a full second; what had passed of the second before the pause is lost.
TEST(WholeGame, PausesDoNotCount) {
  Table t;
  t.game.NewClick();
  t.clock.Advance(1500);  // one second gone, half of the next
  t.game.PauseRequest();
  t.clock.Advance(20000);
  EXPECT_EQ(t.game.State().TimeLeft, 58);
  t.game.mnuPauseOrResumeClick();
  // 58 more seconds from 21500, then the ship tick after them.
  EXPECT_EQ(t.RunToEnd(), 21500 + 58000 + 150 - 58000 % 150);
}

// New game while running restarts at once but keeps the clocks' schedule, so its first second
// can be short; while paused it starts the clocks with full periods.
TEST(WholeGame, NewGameKeepsOrRestartsTheSchedule) {
  Table running;
  running.game.NewClick();
  running.clock.Advance(700);
  running.game.NewClick();
  EXPECT_EQ(running.clock.NextDue(), 750) << "the ship tick goes on";
  running.clock.Advance(300);
  EXPECT_EQ(running.game.State().TimeLeft, 58) << "after 300 ms of the new game";
  EXPECT_EQ(running.RunToEnd(), 59100);

  Table paused;
  paused.game.NewClick();
  paused.clock.Advance(700);
  paused.game.mnuPauseOrResumeClick();
  paused.clock.Advance(4300);
  paused.game.NewClick();
  EXPECT_FALSE(paused.game.State().Paused);
  EXPECT_EQ(paused.clock.NextDue(), 5150);
  EXPECT_EQ(paused.RunToEnd(), 5000 + 59100);
}

struct Transition {
  Phase from;
  const char* event;
  Phase to;
};

void Fire(Table& t, const std::string& event) {
  if (event == "New game") t.game.NewClick();
  if (event == "Pause/Resume") t.game.mnuPauseOrResumeClick();
  if (event == "pause request") t.game.PauseRequest();
  if (event == "press on a cell") t.game.Image1MouseDown(0);
  if (event == "press on open water") t.game.imgFormMouseDown();
  if (event == "release") t.game.Image1MouseUp();
}

TEST(States, Transitions) {
  const Transition table[] = {
      {Phase::Idle, "New game", Phase::Running},
      {Phase::Running, "New game", Phase::Running},
      {Phase::Paused, "New game", Phase::Running},
      {Phase::Over, "New game", Phase::Running},
      {Phase::Running, "Pause/Resume", Phase::Paused},
      {Phase::Paused, "Pause/Resume", Phase::Running},
      {Phase::Idle, "Pause/Resume", Phase::Idle},
      {Phase::Over, "Pause/Resume", Phase::Over},
      {Phase::Running, "pause request", Phase::Paused},
      {Phase::Idle, "pause request", Phase::Idle},
      {Phase::Paused, "pause request", Phase::Paused},
      {Phase::Over, "pause request", Phase::Over},
      {Phase::Running, "press on a cell", Phase::Running},
      {Phase::Running, "press on open water", Phase::Running},
      {Phase::Idle, "press on a cell", Phase::Idle},
      {Phase::Paused, "press on open water", Phase::Paused},
      {Phase::Over, "release", Phase::Over},
  };
  for (const Transition& row : table) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.from) << " + " << row.event);
    Table t;
    t.Enter(row.from);
    ASSERT_EQ(t.Now(), row.from);
    Fire(t, row.event);
    EXPECT_EQ(t.Now(), row.to);
    // The clocks run exactly while a game runs unpaused.
    const bool running = row.to == Phase::Running;
    EXPECT_EQ(t.clock.Enabled(Clock::Main), running);
    EXPECT_EQ(t.clock.Enabled(Clock::Boat), running);
    if (row.from == row.to && row.to != Phase::Running) {
      EXPECT_TRUE(t.hooks.Log.empty()) << "nothing happens";
    }
  }
}

TEST(States, PauseOrResumeLook) {
  const std::pair<Phase, CommandLook> table[] = {
      {Phase::Idle, {"Pause", false}},
      {Phase::Running, {"Pause", true}},
      {Phase::Paused, {"Resume", true}},
      {Phase::Over, {"Pause", false}},
  };
  for (const auto& [phase, look] : table) {
    Table t;
    t.Enter(phase);
    EXPECT_EQ(t.game.PauseOrResumeLook(), look) << static_cast<int>(phase);
  }
}

// Many games with presses, pauses and new games at random moments: the rules that must hold
// between any two events hold after every one of them.
TEST(WholeGame, InvariantsHoldThroughRandomPlay) {
  std::mt19937 random(7);
  Table t;
  for (int step = 0; step < 200000; ++step) {
    const auto roll = random() % 1000;
    if (roll < 600) {
      t.game.Image1MouseDown(static_cast<int>(random() % kCellCount));
    } else if (roll < 800) {
      t.game.imgFormMouseDown();
    } else if (roll < 900) {
      t.game.Image1MouseUp();
    } else if (roll < 985) {
      t.clock.Advance(random() % 400);
    } else if (roll < 993) {
      t.game.mnuPauseOrResumeClick();
    } else if (roll < 997) {
      t.game.PauseRequest();
    } else {
      t.game.NewClick();
    }
    const GameState& s = t.game.State();
    ASSERT_LE(s.Score, s.Shots);
    ASSERT_GE(s.Score, 0);
    ASSERT_TRUE(s.Playing || !s.Paused);
    for (const TargetSlot& slot : t.game.Slots()) {
      ASSERT_GE(slot.Phase, -3);
      ASSERT_LE(slot.Phase, 43);
      ASSERT_LE(slot.Variant, 1);
      ASSERT_TRUE(slot.Hit == 0 || (slot.Hit == 1 && slot.Phase <= 0));
    }
    if (step % 1000 == 0) t.hooks.Log.clear();
  }
}

}  // namespace
}  // namespace zelkor
