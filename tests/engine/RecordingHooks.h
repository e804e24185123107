// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/Hooks.h"
#include "engine/PeriodicClock.h"

namespace zelkor::doubles {

// A GameHooks that writes every call down as a short line ("Restore 4", "Enable Boat",
// "Sound Miss"), so that tests can compare the exact order of steps. Given the clocks, it also
// starts and stops them as the window would; given the game, the counter lines carry
// the values the counters would show.
class RecordingHooks : public GameHooks {
 public:
  std::vector<std::string> Log;
  bool AnswerHighScore = false;
  // The clocks that stand for Clock::Main and Clock::Boat, in that order.
  std::array<PeriodicClock*, 2> Clocks{};
  const Game* Watched = nullptr;

  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(Log);
    return taken;
  }

  void RestoreCell(int cell) override { Add("Restore " + std::to_string(cell)); }
  void BlendSprite(int cell, const SpriteRect& r) override {
    Add("Blend " + std::to_string(cell) + " from " + std::to_string(r.SrcX) + "," +
        std::to_string(r.SrcY) + " to " + std::to_string(r.DstX) + "," + std::to_string(r.DstY) +
        " size " + std::to_string(r.Width) + "x" + std::to_string(r.Height));
  }
  void RepaintCell(int cell) override { Add("Repaint " + std::to_string(cell)); }
  void DrawTime() override {
    Add(Watched ? "DrawTime " + std::to_string(Watched->State().TimeLeft) : "DrawTime");
  }
  void DrawScore() override {
    Add(Watched ? "DrawScore " + std::to_string(Watched->State().Score) : "DrawScore");
  }
  void SetStatisticsText(const std::string& text) override { Add("Text " + text); }
  void SetLabelVisible(StatLabel label, bool visible) override {
    Add(std::string(visible ? "Show " : "Hide ") +
        (label == StatLabel::Statistic ? "Statistic" : "StatisticValue"));
  }
  void SetFormCursor(FormCursor cursor) override {
    Add(cursor == FormCursor::Game ? "Cursor Game" : "Cursor Arrow");
  }
  void ShowFireCursor() override { Add("Fire"); }
  void LoadCrossIntoSlot() override { Add("Cross"); }
  void SetClockEnabled(zelkor::Clock clock, bool enabled) override {
    Add(std::string(enabled ? "Enable " : "Disable ") +
        (clock == zelkor::Clock::Main ? "Main" : "Boat"));
    if (PeriodicClock* c = Clocks.at(static_cast<size_t>(clock))) c->SetEnabled(enabled);
  }
  void RequestSound(SoundKind sound) override {
    Add(sound == SoundKind::Hit    ? "Sound Hit"
        : sound == SoundKind::Miss ? "Sound Miss"
                                   : "Sound None");
  }
  bool IsHighScore() override {
    Add(Watched && Watched->State().Playing ? "IsHighScore while playing" : "IsHighScore");
    return AnswerHighScore;
  }
  void AddHighScore() override { Add("AddHighScore"); }

 private:
  void Add(std::string line) { Log.push_back(std::move(line)); }
};

}  // namespace zelkor::doubles
