// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "tests/engine/RecordingHooks.h"

namespace zelkor {
namespace {

using doubles::RecordingHooks;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A game with a fixed seed whose hooks record every step.
struct Engine {
  RecordingHooks hooks;
  uint32_t seed = 0;
  // The lambda reads seed at every call, so a test may set seed after construction and the next
  // reset picks it up. The game comes last because it is handed hooks, which must be constructed
  // before it.
  Game game{hooks, [this] { return seed; }};

  // With Watched set, the time and score lines carry the state's values at the moment of the call,
  // so the log also shows that the state changed before the drawing.
  Engine() { hooks.Watched = &game; }

  // A running game in which no ship shows, so that one cell can be set up on its own.
  void StartQuiet() {
    game.NewClick();
    // Phase counts down by one per ship tick and a ship first shows at 3, so 43 keeps a cell empty
    // for the next 39 ticks.
    for (TargetSlot& slot : game.Slots()) slot = {43, 0, 0};
    // Drops the lines logged by NewClick, so that a test sees its own steps only.
    hooks.Take();
  }
};

// The sprite's column follows hit and its row follows variant, both in steps of 50. The
// destination starts at 50 - rows, which keeps the drawn part on the cell's bottom edge: cell 4,
// hit 0, variant 1, rows 20 gives "Blend 4 from 0,50 to 0,30 size 50x20".
std::string BlendLine(int cell, int hit, int variant, int rows) {
  return "Blend " + std::to_string(cell) + " from " + std::to_string(50 * hit) + "," +
         std::to_string(50 * variant) + " to 0," + std::to_string(50 - rows) + " size 50x" +
         std::to_string(rows);
}

// The rows of the ship that a step drew into the cell, or nothing.
std::optional<int> RowsDrawn(const std::vector<std::string>& log, int cell) {
  const std::string prefix = "Blend " + std::to_string(cell) + " ";
  for (const std::string& line : log) {
    // The last x in a Blend line stands between width and height, so "size 50x20" yields 20. Only
    // the first matching line counts.
    if (line.rfind(prefix, 0) == 0) return std::stoi(line.substr(line.rfind('x') + 1));
  }
  return std::nullopt;
}

struct AccuracyCase {
  int32_t score, shots, percent;
};

TEST(Accuracy, RoundsToNearestWithHalvesToEven) {
  const AccuracyCase cases[] = {
      {25, 40, 62}, {15, 40, 38}, {1, 8, 12}, {40, 40, 100}, {0, 12, 0},
      {3, 8, 38},   {1, 3, 33},   {2, 3, 67}, {0, 0, 0},
  };
  for (const AccuracyCase& c : cases) {
    EXPECT_EQ(AccuracyPercent(c.score, c.shots), c.percent) << c.score << " of " << c.shots;
  }
}

// Mind the argument order: StatisticsText takes the shots first, AccuracyPercent the score first.
TEST(Accuracy, StatisticsTextIsShotsAboveAccuracy) {
  EXPECT_EQ(StatisticsText(40, 25), "40\r\n62%");
  EXPECT_EQ(StatisticsText(12, 0), "12\r\n0%");
  EXPECT_EQ(StatisticsText(0, 0), "0\r\n0%");
}

// Each draw first steps the seed to seed * 134775813 + 1, then scales it to the range. The
// expected 1 is the part of the product above 32 bits: 134775814 * 40 = 5391032560, which holds
// 2^32 once.
TEST(Random, IsTheReferenceGenerator) {
  Lcg random;
  random.Seed(0);
  EXPECT_EQ(random.Draw(2), 0u);  // seed 1
  EXPECT_EQ(random.SeedValue(), 1u);
  EXPECT_EQ(random.Draw(40), 1u);  // seed 134775814
  EXPECT_EQ(random.SeedValue(), 134775814u);
  random.Seed(0xFFFFFFFFu);
  random.Draw(1000);
  EXPECT_EQ(random.SeedValue(), 0xFFFFFFFFu * 134775813u + 1u);  // modulo 2^32
}

TEST(Random, SeedIsMillisecondsOfTheDay) {
  const uint32_t ms = MillisecondsSinceMidnightUtc();
  EXPECT_LT(ms, 24u * 60 * 60 * 1000);
}

struct ResetCase {
  uint32_t seed;
  std::vector<std::pair<int, int>> slots;  // Variant, Phase for cells 0..8
};

// Each new game reseeds and draws per slot, in cell order, the Variant before the Phase.
TEST(ResetGame, ArmsTheSlotsFromTheSeedInOrder) {
  // The first pair follows from the generator test: seed 0 draws 0 of 2 for the Variant, then 1 of
  // 40, and 4 + 1 gives Phase 5.
  const ResetCase cases[] = {
      {0, {{0, 5}, {1, 12}, {0, 30}, {0, 10}, {0, 21}, {0, 22}, {0, 37}, {0, 15}, {1, 18}}},
      {12345678, {{1, 24}, {0, 40}, {0, 16}, {0, 18}, {1, 38}, {0, 6}, {1, 40}, {1, 40}, {0, 37}}},
      {86399999, {{1, 43}, {0, 13}, {0, 7}, {1, 41}, {1, 37}, {0, 36}, {0, 17}, {1, 31}, {0, 16}}},
  };
  for (const ResetCase& c : cases) {
    Engine e;
    e.seed = c.seed;
    for (int round = 0; round < 2; ++round) {  // the same again: the seed is set anew
      // Stale values with both flags set, so that a field the reset writes can be told from one it
      // leaves alone.
      e.game.State() = {3, 2, 5, true, true};
      for (TargetSlot& slot : e.game.Slots()) slot = {-1, 1, 1};
      e.game.ResetGame();
      for (int i = 0; i < kCellCount; ++i) {
        // The table lists pairs in the order they are drawn, but TargetSlot takes Phase first,
        // hence the swap.
        const TargetSlot want{static_cast<int16_t>(c.slots[i].second),
                              static_cast<uint8_t>(c.slots[i].first), 0};
        EXPECT_EQ(e.game.Slots()[i], want) << "seed " << c.seed << " cell " << i;
      }
      const GameState& s = e.game.State();
      EXPECT_EQ(s.TimeLeft, 59);
      EXPECT_EQ(s.Score, 0);
      EXPECT_EQ(s.Shots, 0);
      EXPECT_TRUE(s.Playing) << "ResetGame leaves Playing alone";
      EXPECT_FALSE(s.Paused);
    }
    EXPECT_TRUE(e.hooks.Log.empty()) << "ResetGame draws nothing";
  }
}

struct CycleCase {
  int16_t before;
  int16_t after;
  std::optional<int> rows;
};

// The tick lowers Phase before it draws, so rows belong to the value after the step: 50 - 10 *
// |Phase| for 3 down to -2. From 4 the slot steps to 3 and shows 20 rows; from 5 it steps to 4 and
// shows none.
TEST(ShipTick, SurfacingCycle) {
  const CycleCase cases[] = {
      {43, 42, std::nullopt},
      {5, 4, std::nullopt},
      {4, 3, 20},
      {3, 2, 30},
      {2, 1, 40},
      {1, 0, 50},
      {0, -1, 40},
      {-1, -2, 30},
  };
  for (const CycleCase& c : cases) {
    for (uint8_t variant : {0, 1}) {
      Engine e;
      e.StartQuiet();
      e.game.Slots()[4] = {c.before, variant, 0};
      e.game.tmrBoatTimer();
      const std::vector<std::string> log = e.hooks.Take();
      EXPECT_EQ(e.game.Slots()[4], (TargetSlot{c.after, variant, 0})) << c.before;
      EXPECT_EQ(RowsDrawn(log, 4), c.rows) << c.before;
      if (c.rows) {
        EXPECT_THAT(log, ::testing::Contains(BlendLine(4, 0, variant, *c.rows)));
      }
    }
  }
}

TEST(ShipTick, RearmsASlotThatHasSunk) {
  Engine e;
  e.StartQuiet();
  Lcg reference;
  // The seed must be copied before the tick, which advances the game's generator. The copy then
  // repeats the draws for cells 2 and 6 in cell order, so an extra draw for another cell in
  // between would fail the test.
  reference.Seed(e.game.Random().SeedValue());
  e.game.Slots()[2] = {-2, 1, 1};
  e.game.Slots()[6] = {-2, 0, 0};
  e.game.tmrBoatTimer();
  const std::vector<std::string> log = e.hooks.Take();
  for (int cell : {2, 6}) {
    const auto variant = static_cast<uint8_t>(reference.Draw(2));
    const auto phase = static_cast<int16_t>(4 + reference.Draw(40));
    EXPECT_EQ(e.game.Slots()[cell], (TargetSlot{phase, variant, 0})) << cell;
    EXPECT_EQ(RowsDrawn(log, cell), std::nullopt) << cell;
  }
}

TEST(ShipTick, RedrawsEveryCellInOrder) {
  Engine e;
  e.StartQuiet();
  // Phase 1 steps to 0, the full height of 50 rows. Cells without a ship are still restored and
  // repainted on every tick.
  e.game.Slots()[1] = {1, 1, 0};
  e.game.tmrBoatTimer();
  std::vector<std::string> want;
  for (int i = 0; i < kCellCount; ++i) {
    want.push_back("Restore " + std::to_string(i));
    if (i == 1) want.push_back(BlendLine(1, 0, 1, 50));
    want.push_back("Repaint " + std::to_string(i));
  }
  EXPECT_THAT(e.hooks.Take(), ElementsAreArray(want));
}

struct HitCase {
  int16_t phase;
  std::vector<int> rowsAfter;  // rows drawn on the following ticks until the ship is gone
};

// A hit keeps the ship's height, draws it burning at once, and sinks it from there.
TEST(Shots, HitTable) {
  // Phase 1 becomes -1 when hit, so the next tick draws -2 with 30 rows and the one after re-arms
  // the slot. Phase 3 becomes -3, already past the last visible step, so the very next tick
  // re-arms it.
  const HitCase cases[] = {
      {3, {}}, {2, {}}, {1, {30}}, {0, {40, 30}}, {-1, {30}}, {-2, {}},
  };
  for (const HitCase& c : cases) {
    for (uint8_t variant : {0, 1}) {
      Engine e;
      e.StartQuiet();
      e.game.Slots()[7] = {c.phase, variant, 0};
      e.game.Image1MouseDown(7);
      const int m = std::abs(c.phase);
      EXPECT_THAT(e.hooks.Take(),
                  ElementsAre("Fire", "Sound Hit", "Restore 7",
                              BlendLine(7, 1, variant, 50 - 10 * m), "DrawScore 1", "Repaint 7"))
          << c.phase;
      // Storing -m moves a rising ship to the same height on the sinking side, so it never climbs
      // again after a hit.
      EXPECT_EQ(e.game.Slots()[7], (TargetSlot{static_cast<int16_t>(-m), variant, 1}));
      EXPECT_EQ(e.game.State().Score, 1);
      EXPECT_EQ(e.game.State().Shots, 1);
      for (int rows : c.rowsAfter) {
        e.game.tmrBoatTimer();
        const std::vector<std::string> log = e.hooks.Take();
        EXPECT_THAT(log, ::testing::Contains(BlendLine(7, 1, variant, rows))) << c.phase;
      }
      e.game.tmrBoatTimer();
      EXPECT_EQ(RowsDrawn(e.hooks.Take(), 7), std::nullopt) << c.phase << ": gone";
      EXPECT_EQ(e.game.Slots()[7].Hit, 0) << "re-armed";
      EXPECT_GE(e.game.Slots()[7].Phase, 4);
    }
  }
}

TEST(Shots, PressOnACellWithoutAShipIsAMiss) {
  // 4 is the edge case: one tick before the ship first shows. A miss costs a shot but must leave
  // the slot as it was.
  for (int16_t phase : {4, 5, 43}) {
    Engine e;
    e.StartQuiet();
    e.game.Slots()[0] = {phase, 1, 0};
    e.game.Image1MouseDown(0);
    EXPECT_THAT(e.hooks.Take(), ElementsAre("Fire", "Sound Miss"));
    EXPECT_EQ(e.game.Slots()[0], (TargetSlot{phase, 1, 0}));
    EXPECT_EQ(e.game.State().Shots, 1);
    EXPECT_EQ(e.game.State().Score, 0);
  }
}

// The first press marks the slot as hit, and a ship already hit cannot score again, though it is
// still on view. This keeps Score from growing twice for one ship.
TEST(Shots, DoublePressOnAShipIsAHitThenAMiss) {
  Engine e;
  e.StartQuiet();
  e.game.Slots()[3] = {0, 0, 0};
  e.game.Image1MouseDown(3);
  e.game.Image1MouseDown(3);
  const std::vector<std::string> log = e.hooks.Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Sound Hit"), 1);
  EXPECT_EQ(log.back(), "Sound Miss");
  EXPECT_EQ(e.game.State().Shots, 2);
  EXPECT_EQ(e.game.State().Score, 1);
}

TEST(Shots, PressWithATagOfNoCellIsNoShot) {
  // 9 is the first number past the cells 0 to 8. Unlike a press on open water, such a tag neither
  // counts as a shot nor shows the fire cursor.
  for (int tag : {-1, 9, 1000}) {
    Engine e;
    e.StartQuiet();
    e.game.Image1MouseDown(tag);
    EXPECT_TRUE(e.hooks.Log.empty()) << tag;
    EXPECT_EQ(e.game.State().Shots, 0) << tag;
  }
}

TEST(Shots, OpenWaterAndReleaseSteps) {
  Engine e;
  e.StartQuiet();
  e.game.imgFormMouseDown();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("Fire", "Sound Miss"));
  EXPECT_EQ(e.game.State().Shots, 1);
  EXPECT_EQ(e.game.State().Score, 0);
  e.game.Image1MouseUp();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("Cross"));
}

// Before the first game, while paused and after the end a press or release does nothing.
TEST(Shots, CountOnlyWhileAGameRuns) {
  enum class Before { Idle, Paused, Over };
  for (Before before : {Before::Idle, Before::Paused, Before::Over}) {
    Engine e;
    e.game.ResetGame();
    if (before != Before::Idle) e.StartQuiet();
    e.game.Slots()[5] = {0, 0, 0};
    if (before == Before::Paused) e.game.mnuPauseOrResumeClick();
    if (before == Before::Over) {
      // With no time left, the next ship tick ends the game.
      e.game.State().TimeLeft = 0;
      e.game.Slots()[5] = {1, 0, 0};  // on view after the last tick
      e.game.tmrBoatTimer();
    }
    e.hooks.Take();
    // State and slots are copied here, so the comparisons below are with the values before the
    // presses.
    const GameState state = e.game.State();
    const Targets slots = e.game.Slots();
    e.game.Image1MouseDown(5);
    e.game.imgFormMouseDown();
    e.game.Image1MouseUp();
    EXPECT_TRUE(e.hooks.Log.empty()) << static_cast<int>(before);
    EXPECT_EQ(e.game.State().Shots, state.Shots);
    EXPECT_EQ(e.game.State().Score, state.Score);
    EXPECT_EQ(e.game.Slots(), slots);
  }
}

TEST(Steps, NewClick) {
  Engine e;
  // Called directly because StartQuiet would discard the lines under test. "DrawTime 59" shows
  // that the reset comes before the drawing.
  e.game.NewClick();
  EXPECT_THAT(e.hooks.Take(),
              ElementsAre("DrawTime 59", "DrawScore 0", "Hide Statistic", "Hide StatisticValue",
                          "Cursor Game", "Enable Boat", "Enable Main"));
  EXPECT_TRUE(e.game.State().Playing);
}

TEST(Steps, PauseAndResume) {
  Engine e;
  e.StartQuiet();
  e.game.mnuPauseOrResumeClick();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("Disable Main", "Disable Boat", "Cursor Arrow"));
  EXPECT_TRUE(e.game.State().Paused);
  e.game.mnuPauseOrResumeClick();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("Enable Main", "Enable Boat", "Cursor Game"));
  EXPECT_FALSE(e.game.State().Paused);
  // A request takes the same steps as the toggle when the game runs, but it never resumes a paused
  // one.
  e.game.PauseRequest();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("Disable Main", "Disable Boat", "Cursor Arrow"));
}

std::vector<std::string> EndGameSteps(const std::string& text, bool highScore) {
  std::vector<std::string> steps;
  // Restore and Repaint with no Blend between them leave each cell without a ship.
  for (int i = 0; i < kCellCount; ++i) {
    steps.push_back("Restore " + std::to_string(i));
    steps.push_back("Repaint " + std::to_string(i));
  }
  for (const char* step : {"Disable Boat", "Disable Main", "Cursor Arrow"}) steps.push_back(step);
  steps.push_back("Text " + text);
  steps.push_back("Show Statistic");
  steps.push_back("Show StatisticValue");
  steps.push_back("IsHighScore");
  if (highScore) steps.push_back("AddHighScore");
  return steps;
}

// The tick that ends the game first updates every cell, re-arms included, then clears them.
TEST(Steps, EndGame) {
  for (bool highScore : {false, true}) {
    Engine e;
    e.hooks.AnswerHighScore = highScore;
    e.StartQuiet();
    // One hit here and one miss on open water make 1 of 2, the 50% expected in the text. The hit
    // ship then sinks from 0 to -1 in the last tick, which gives its 40 rows.
    e.game.Slots()[0] = {0, 0, 0};
    e.game.Image1MouseDown(0);
    e.game.imgFormMouseDown();
    e.game.Slots()[8] = {1, 1, 0};
    e.game.Slots()[2] = {-2, 0, 0};
    e.game.State().TimeLeft = 0;
    e.hooks.Take();
    e.game.tmrBoatTimer();
    std::vector<std::string> log = e.hooks.Take();
    ASSERT_GE(log.size(), 20u);
    EXPECT_EQ(RowsDrawn(log, 8), 50) << "the last tick still moves the ships";
    EXPECT_EQ(RowsDrawn(log, 0), 40);
    EXPECT_GE(e.game.Slots()[2].Phase, 4) << "and re-arms";
    // The tick's own cell updates come first in the log, so only the tail is compared. The text
    // does not affect the number of steps: 25, or 26 with a high score.
    const std::vector<std::string> tail(
        log.end() - static_cast<long>(EndGameSteps("", highScore).size()), log.end());
    EXPECT_THAT(tail, ElementsAreArray(EndGameSteps("2\r\n50%", highScore)));
    EXPECT_FALSE(e.game.State().Playing);
    EXPECT_FALSE(e.game.State().Paused);
    EXPECT_EQ(e.game.State().Score, 1) << "the last game's values stay";
    EXPECT_EQ(e.game.State().Shots, 2);
  }
}

TEST(Steps, ClockTickCountsDown) {
  Engine e;
  e.StartQuiet();
  e.game.tmrMainTimer();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("DrawTime 58"));
  // Reaching 0 only draws the time. The game goes on until the next ship tick finds no time left,
  // so presses in between still count.
  e.game.State().TimeLeft = 1;
  e.game.tmrMainTimer();
  EXPECT_THAT(e.hooks.Take(), ElementsAre("DrawTime 0")) << "the clock tick ends nothing";
  EXPECT_TRUE(e.game.State().Playing);
}

}  // namespace
}  // namespace zelkor
