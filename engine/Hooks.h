// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

// The two game clocks of the main window.
enum class Clock { Main, Boat };  // tmrMain (1 s), tmrBoat (150 ms)

// What the window picture (the open sea) shows as its cursor.
enum class FormCursor { Game, Arrow };  // the game cursor slot crSQLWait, or crDefault

// The two statistics labels in the sky.
enum class StatLabel { Statistic, StatisticValue };  // lblStatistic, lblStatisticValue

// The one-byte request handed to the shot-sound worker.
enum class SoundKind : uint8_t { None = 0, Hit = 1, Miss = 2 };

// A rectangle of the sprite sheet blended into a cell's bitmap.
struct SpriteRect {
  uint16_t SrcX = 0;
  uint16_t SrcY = 0;
  uint16_t DstX = 0;
  uint16_t DstY = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  bool operator==(const SpriteRect&) const = default;
};

// Everything the engine asks of the world around it: drawing, counters, labels, cursors,
// clocks, sounds and the high-score table. The main window implements it; tests implement
// it with a recording double, so the exact order of steps can be checked.
class GameHooks {
 public:
  virtual ~GameHooks() = default;

  // Cell i's bitmap becomes the sea under the cell again.
  virtual void RestoreCell(int cell) = 0;
  // Blend a rectangle of the sprite sheet into cell i's bitmap through the mask.
  virtual void BlendSprite(int cell, const SpriteRect& rect) = 0;
  // Repaint cell i's control on screen at once.
  virtual void RepaintCell(int cell) = 0;

  virtual void DrawTime() = 0;
  virtual void DrawScore() = 0;

  virtual void SetStatisticsText(const std::string& text) = 0;
  virtual void SetLabelVisible(StatLabel label, bool visible) = 0;

  virtual void SetFormCursor(FormCursor cursor) = 0;
  // Put the fire cursor on screen at once, past the cursor slot.
  virtual void ShowFireCursor() = 0;
  // Load the cross-hair into the game cursor slot.
  virtual void LoadCrossIntoSlot() = 0;

  virtual void SetClockEnabled(Clock clock, bool enabled) = 0;

  // Store the request for the shot-sound worker and wake it.
  virtual void RequestSound(SoundKind sound) = 0;

  // May throw: a score in the table that is not a number ends the game's last step.
  virtual bool IsHighScore() = 0;
  virtual void AddHighScore() = 0;
};

}  // namespace zelkor
