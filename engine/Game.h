// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Hooks.h"
#include "engine/Playfield.h"
#include "engine/Random.h"

namespace zelkor {

constexpr int32_t kGameLength = 59;       // clock ticks in one game
constexpr int kMainClockPeriodMs = 1000;  // tmrMain
constexpr int kBoatClockPeriodMs = 150;   // tmrBoat, the ship tick
constexpr int kRowsPerPhase = 10;         // rows a ship rises or sinks per tick
constexpr int kVisiblePhase = 3;          // a ship shows while |Phase| <= 3

struct GameState {
  int32_t TimeLeft = kGameLength;
  int32_t Score = 0;
  int32_t Shots = 0;
  bool Playing = false;
  bool Paused = false;
};

// The ship of one cell. Phase counts down through the surfacing cycle: from 4..43 down to 4
// the cell is empty, 3..0 the ship rises, -1 and -2 it sinks, below -2 the slot is re-armed.
struct TargetSlot {
  int16_t Phase = 0;
  uint8_t Variant = 0;  // 0 submarine, 1 warship: the row of the sprite sheet
  uint8_t Hit = 0;      // 1 once this surfacing has been hit: the burning column
  bool operator==(const TargetSlot&) const = default;
};

using Targets = std::array<TargetSlot, kCellCount>;

// How the Pause/Resume menu entry looks each time the menu opens.
struct CommandLook {
  std::string Caption;
  bool Enabled = false;
  bool operator==(const CommandLook&) const = default;
};

// Hit rate in whole percent: Score * 100 as a 32-bit product, divided in floating point and
// rounded to nearest with exact halves to the even neighbour (62.5 -> 62, 37.5 -> 38).
// A game without a shot has an accuracy of 0 rather than a division of 0 by 0.
int32_t AccuracyPercent(int32_t score, int32_t shots);

// The two-line text shown in the sky at the end of a game: shots, CR LF, accuracy and "%".
std::string StatisticsText(int32_t shots, int32_t score);

// One game of Zelkor: its state, its clocks' handlers, its commands and its shots. It knows
// no window; everything it shows or plays goes through GameHooks.
class Game {
 public:
  using SeedSource = std::function<uint32_t()>;

  explicit Game(GameHooks& hooks, SeedSource seed = MillisecondsSinceMidnightUtc);

  const GameState& State() const { return state_; }
  GameState& State() { return state_; }
  const Targets& Slots() const { return targets_; }
  Targets& Slots() { return targets_; }
  Lcg& Random() { return random_; }

  // Fresh game values and nine freshly scheduled ships; draws nothing.
  void ResetGame();

  // Commands.
  void NewClick();
  void mnuPauseOrResumeClick();
  // The automatic pause before another window opens or the window is minimized.
  void PauseRequest();
  CommandLook PauseOrResumeLook() const;

  // Clock handlers.
  void tmrMainTimer();
  void tmrBoatTimer();

  // Shots: a press on cell `tag` (0..8; any other tag is ignored), a press on open water, a
  // release on a cell.
  void Image1MouseDown(int tag);
  void imgFormMouseDown();
  void Image1MouseUp();

 private:
  bool Counting() const { return state_.Playing && !state_.Paused; }
  void Rearm(TargetSlot& slot);
  void DrawShip(int cell, const TargetSlot& slot);
  void Pause();
  void EndGame();

  GameHooks& hooks_;
  SeedSource seed_;
  Lcg random_;
  GameState state_;
  Targets targets_{};
};

}  // namespace zelkor
