// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/Hooks.h"
#include "engine/PeriodicClock.h"
#include "scores/HighScores.h"

class QWidget;

namespace zelkor {
class ScoreFile;
}  // namespace zelkor

namespace zelkor::audio {
class MidiBackend;
class MusicControl;
class ShotPlayer;
class TsndThread;
}  // namespace zelkor::audio

namespace zelkor::ui {

struct MainEnvironment;
class MainPlayfield;

// The game behind the main window: the game's state and rules (zelkor::Game), its two clocks,
// the shot sounds' worker, the music and the Best players table with its file. It answers what
// the game asks: the drawing goes to the playfield, the rest it does itself.
class GameController : public zelkor::GameHooks {
 public:
  // `window` is the parent of the name prompt and receives the music's notices; `showTable`
  // shows the table once a new result has entered it.
  GameController(const MainEnvironment& env, MainPlayfield& playfield, QWidget& window,
                 std::function<void()> showTable);
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;
  ~GameController() override;

  zelkor::Game& Game() { return game_; }
  const zelkor::Game& Game() const { return game_; }
  const zelkor::HighScores& HighScores() const { return highScores_; }

  // The steps of the window's creation that start the game's parts, and what its close ends.
  // The music opens once; a second OpenMusic does nothing.
  void CreateSoundThread();
  void OpenMusic();
  void ResetGame();
  void LoadHighScores();
  void Close();
  // From now on a failed save goes to standard error and the score file's log instead of the
  // error box: the session is ending, or the display is gone.
  void ReportErrorsWithoutBox() { errorBoxes_ = false; }
  // After Close, where the program cannot end through its windows' destruction (the display is
  // gone): waits for the shot sounds' worker to end.
  void EndThreads();

  // The music command and its notice of the end of play, and the check mark the music's state
  // asks for. Without music (its device failed to open) there is nothing to switch.
  bool HasMusic() const { return music_ != nullptr; }
  void btnMusicClick();
  bool MusicMenuChecked() const;
  void MMMciNotify();

  // The two clock handlers.
  void tmrMainTimer();
  void tmrBoatTimer();

  // GameHooks: what the game shows, plays and asks.
  void RestoreCell(int cell) override;
  void BlendSprite(int cell, const zelkor::SpriteRect& rect) override;
  void RepaintCell(int cell) override;
  void DrawTime() override;
  void DrawScore() override;
  void SetStatisticsText(const std::string& text) override;
  void SetLabelVisible(zelkor::StatLabel label, bool visible) override;
  void SetFormCursor(zelkor::FormCursor cursor) override;
  void ShowFireCursor() override;
  void LoadCrossIntoSlot() override;
  void SetClockEnabled(zelkor::Clock clock, bool enabled) override;
  void RequestSound(zelkor::SoundKind sound) override;
  bool IsHighScore() override;
  void AddHighScore() override;

 private:
  void SaveHighScores();

  const MainEnvironment& env_;
  MainPlayfield& playfield_;
  QWidget& window_;
  std::function<void()> showTable_;
  zelkor::Game game_;

  std::unique_ptr<zelkor::PeriodicClock> tmrMain;
  std::unique_ptr<zelkor::PeriodicClock> tmrBoat;

  // The shot sounds' worker and what it plays with.
  std::unique_ptr<zelkor::audio::ShotPlayer> shotPlayer_;
  std::unique_ptr<zelkor::audio::TsndThread> SoundThread;
  // The music, and whether it opened and plays.
  std::unique_ptr<zelkor::audio::MidiBackend> midi_;
  std::unique_ptr<zelkor::audio::MusicControl> music_;
  // The Best players table, its file, and the row where the next result goes; the results
  // this run entered, in their order, for a file that another copy of the game saved meanwhile.
  zelkor::HighScores highScores_;
  std::vector<zelkor::HighScoreRec> newResults_;
  std::unique_ptr<zelkor::ScoreFile> ScoreFile;
  int32_t NewEntryIndex = 0;
  bool errorBoxes_ = true;
};

}  // namespace zelkor::ui
