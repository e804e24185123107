// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/Game.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace zelkor {

// Works from the hits and shots of one game: 1 hit in 3 shots gives 100 / 3 = 33.3, returned as
// 33.
int32_t AccuracyPercent(int32_t score, int32_t shots) {
  if (shots == 0) return 0;
  // The product is formed in 32 bits, as the table's accuracy always has been.
  const auto product = static_cast<int32_t>(static_cast<int64_t>(score) * 100);
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(product) / shots));
}

std::string StatisticsText(int32_t shots, int32_t score) {
  return std::to_string(shots) + "\r\n" + std::to_string(AccuracyPercent(score, shots)) + "%";
}

Game::Game(GameHooks& hooks, SeedSource seed) : hooks_(hooks), seed_(std::move(seed)) {}

// Puts a new, unhit ship into the slot. The two draws share one generator, so swapping them would
// change every schedule that follows from a given seed. The new Phase is at least 4, which leaves
// the cell empty for now.
void Game::Rearm(TargetSlot& slot) {
  slot.Hit = 0;
  slot.Variant = static_cast<uint8_t>(random_.Draw(2));
  slot.Phase = static_cast<int16_t>(4 + random_.Draw(40));
}

void Game::ResetGame() {
  state_.TimeLeft = kGameLength;
  state_.Score = 0;
  state_.Shots = 0;
  state_.Paused = false;
  // Seeding has to come before the loop, because Rearm draws from this generator.
  random_.Seed(seed_());
  for (auto& slot : targets_) Rearm(slot);
}

// Also restarts a running or paused game: ResetGame clears Paused, and both clocks are switched on
// whatever their state was.
void Game::NewClick() {
  ResetGame();
  hooks_.DrawTime();
  hooks_.DrawScore();
  state_.Playing = true;
  hooks_.SetLabelVisible(StatLabel::Statistic, false);
  hooks_.SetLabelVisible(StatLabel::StatisticValue, false);
  hooks_.SetFormCursor(FormCursor::Game);
  hooks_.SetClockEnabled(Clock::Boat, true);
  hooks_.SetClockEnabled(Clock::Main, true);
}

void Game::Pause() {
  hooks_.SetClockEnabled(Clock::Main, false);
  hooks_.SetClockEnabled(Clock::Boat, false);
  state_.Paused = true;
  hooks_.SetFormCursor(FormCursor::Arrow);
}

void Game::mnuPauseOrResumeClick() {
  if (!state_.Playing) return;
  if (state_.Paused) {
    hooks_.SetClockEnabled(Clock::Main, true);
    hooks_.SetClockEnabled(Clock::Boat, true);
    state_.Paused = false;
    hooks_.SetFormCursor(FormCursor::Game);
  } else {
    Pause();
  }
}

// Does nothing while already paused, so unlike the menu command it can't resume a game by
// accident.
void Game::PauseRequest() {
  if (Counting()) Pause();
}

CommandLook Game::PauseOrResumeLook() const {
  if (state_.Paused) return {"Resume", true};
  return {"Pause", state_.Playing};
}

// Only counts down; the game ends in the next tmrBoatTimer that finds TimeLeft at 0 or below.
void Game::tmrMainTimer() {
  --state_.TimeLeft;
  hooks_.DrawTime();
}

// Needs |Phase| <= kVisiblePhase, since a large phase would make the height negative and wrap in
// the unsigned cast. With 50-pixel cells, Phase -2 gives m = 2: the sprite's top 30 rows land at
// row 20 and its lower 20 are cut off at the waterline.
void Game::DrawShip(int cell, const TargetSlot& slot) {
  const int m = std::abs(slot.Phase);
  SpriteRect rect;
  rect.SrcX = static_cast<uint16_t>(kCellSize * slot.Hit);
  rect.SrcY = static_cast<uint16_t>(kCellSize * slot.Variant);
  rect.DstX = 0;
  rect.DstY = static_cast<uint16_t>(kRowsPerPhase * m);
  rect.Width = kCellSize;
  rect.Height = static_cast<uint16_t>(kCellSize - kRowsPerPhase * m);
  hooks_.BlendSprite(cell, rect);
}

void Game::tmrBoatTimer() {
  for (int i = 0; i < kCellCount; ++i) {
    TargetSlot& slot = targets_[i];
    slot.Phase = static_cast<int16_t>(slot.Phase - 1);
    // An unhit ship passes through -2 and is re-armed on reaching -3.
    if (slot.Phase < -2) Rearm(slot);
    hooks_.RestoreCell(i);
    if (std::abs(slot.Phase) <= kVisiblePhase) DrawShip(i, slot);
    hooks_.RepaintCell(i);
  }
  // Checked after the cells are drawn, so EndGame's clearing is what remains on screen.
  if (state_.TimeLeft <= 0) EndGame();
}

void Game::EndGame() {
  for (int i = 0; i < kCellCount; ++i) {
    hooks_.RestoreCell(i);
    hooks_.RepaintCell(i);
  }
  // Clocks and Playing go off before the high score hooks run, so no shot counts from here on.
  hooks_.SetClockEnabled(Clock::Boat, false);
  hooks_.SetClockEnabled(Clock::Main, false);
  state_.Playing = false;
  state_.Paused = false;
  hooks_.SetFormCursor(FormCursor::Arrow);
  hooks_.SetStatisticsText(StatisticsText(state_.Shots, state_.Score));
  hooks_.SetLabelVisible(StatLabel::Statistic, true);
  hooks_.SetLabelVisible(StatLabel::StatisticValue, true);
  if (hooks_.IsHighScore()) hooks_.AddHighScore();
}

void Game::Image1MouseDown(int tag) {
  // A tag that names no cell is no press on a cell; throwing out of an input handler would
  // take the whole window down.
  if (!Counting() || tag < 0 || tag >= kCellCount) return;
  hooks_.ShowFireCursor();
  ++state_.Shots;
  TargetSlot& slot = targets_[static_cast<size_t>(tag)];
  // A second press on a burning ship is a miss too, but still costs a shot.
  if (std::abs(slot.Phase) > kVisiblePhase || slot.Hit != 0) {
    hooks_.RequestSound(SoundKind::Miss);
    return;
  }
  hooks_.RequestSound(SoundKind::Hit);
  ++state_.Score;
  // Set before DrawShip, which picks the sprite column from it.
  slot.Hit = 1;
  // The ship keeps the height at which it was hit and sinks from there.
  slot.Phase = static_cast<int16_t>(-std::abs(slot.Phase));
  hooks_.RestoreCell(tag);
  DrawShip(tag, slot);
  hooks_.DrawScore();
  hooks_.RepaintCell(tag);
}

void Game::imgFormMouseDown() {
  if (!Counting()) return;
  hooks_.ShowFireCursor();
  hooks_.RequestSound(SoundKind::Miss);
  ++state_.Shots;
}

void Game::Image1MouseUp() {
  if (!Counting()) return;
  hooks_.LoadCrossIntoSlot();
}

}  // namespace zelkor
