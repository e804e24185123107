// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/GameController.h"

#include <QWidget>
#include <cstdio>
#include <utility>

#include "assets/Resources.h"
#include "audio/Midi.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "platform/Application.h"
#include "platform/Timer.h"
#include "scores/Log.h"
#include "scores/ScoreFile.h"
#include "ui/HighScore.h"
#include "ui/Main.h"
#include "ui/MainPlayfield.h"

namespace zelkor::ui {

GameController::GameController(const MainEnvironment& env, MainPlayfield& playfield,
                               QWidget& window, std::function<void()> showTable)
    : env_(env),
      playfield_(playfield),
      window_(window),
      showTable_(std::move(showTable)),
      game_(*this) {
  const zelkor::ClockFactory makeClock =
      env_.MakeClock ? env_.MakeClock : [](Clock) -> std::unique_ptr<PeriodicClock> {
    return std::make_unique<TTimer>();
  };
  tmrMain = makeClock(Clock::Main);
  tmrMain->SetInterval(zelkor::kMainClockPeriodMs);
  tmrMain->OnTick([this] { tmrMainTimer(); });
  tmrBoat = makeClock(Clock::Boat);
  tmrBoat->SetInterval(zelkor::kBoatClockPeriodMs);
  tmrBoat->OnTick([this] { tmrBoatTimer(); });
}

GameController::~GameController() {
  // The music notifies the window from the audio thread; after the close no notice can come.
  if (midi_) midi_->Close();
}

void GameController::CreateSoundThread() {
  if (env_.MakeShotPlayer) {
    shotPlayer_ = env_.MakeShotPlayer();
  } else {
    shotPlayer_ = std::make_unique<zelkor::audio::MixerShotPlayer>(
        [](const char* name) { return zelkor::assets::LoadWave(QString::fromLatin1(name)); });
  }
  SoundThread = std::make_unique<zelkor::audio::TsndThread>(*shotPlayer_);
}

void GameController::OpenMusic() {
  if (music_) return;
  if (env_.MakeMidi) {
    midi_ = env_.MakeMidi(&window_);
  } else {
    midi_ = std::make_unique<zelkor::audio::MidiDevice>(zelkor::audio::PostEventTo(&window_));
  }
  music_ = std::make_unique<zelkor::audio::MusicControl>(*midi_);
  music_->Start(env_.MusicFileName);
}

void GameController::ResetGame() {
  game_.State().Playing = false;
  game_.ResetGame();
}

void GameController::LoadHighScores() {
  // Without a place for the file (the data folder could not be made) the table lives only in
  // this run.
  if (env_.ScoreFileName.empty()) return;
  ScoreFile = std::make_unique<zelkor::ScoreFile>(env_.ScoreFileName);
  zelkor::LoadHighScores(highScores_, *ScoreFile);
}

void GameController::Close() {
  // Each step stands for what the creation handler made, which is all unless it failed.
  if (SoundThread) SoundThread->Stop();
  SaveHighScores();
  if (music_) music_->Close();
}

void GameController::EndThreads() { SoundThread.reset(); }

void GameController::SaveHighScores() {
  // A table that was never read is not written over the file.
  if (!ScoreFile) return;
  // The whole table is written at once or not at all, so a failed save leaves the old file
  // as it was. The player is told, and the program still ends.
  try {
    zelkor::SaveHighScores(highScores_, *ScoreFile, newResults_);
  } catch (const zelkor::WriteError& error) {
    if (errorBoxes_) {
      zelkor::TApplication::ShowError(QString::fromUtf8(error.what()));
    } else {
      std::fprintf(stderr, "zelkor: %s\n", error.what());
      qCInfo(zelkor::lcScores, "%s", error.what());
    }
  }
}

void GameController::btnMusicClick() {
  if (music_) music_->btnMusicClick();
}

bool GameController::MusicMenuChecked() const { return music_ && music_->MenuChecked(); }

void GameController::MMMciNotify() {
  if (music_) music_->MMMciNotify();
}

// Clocks.

void GameController::tmrMainTimer() { game_.tmrMainTimer(); }

void GameController::tmrBoatTimer() {
  // The tick's cells reach the screen in one pass at its end, also when the tick ends in an
  // error.
  const MainPlayfield::GatheredRepaints gather(playfield_);
  game_.tmrBoatTimer();
}

void GameController::SetClockEnabled(Clock clock, bool enabled) {
  (clock == Clock::Main ? tmrMain : tmrBoat)->SetEnabled(enabled);
}

// What the game shows.

void GameController::RestoreCell(int cell) { playfield_.RestoreCell(cell); }

void GameController::BlendSprite(int cell, const zelkor::SpriteRect& rect) {
  playfield_.BlendSprite(cell, rect);
}

void GameController::RepaintCell(int cell) { playfield_.RepaintCell(cell); }

void GameController::DrawTime() { playfield_.DrawTime(game_.State().TimeLeft); }

void GameController::DrawScore() { playfield_.DrawScore(game_.State().Score); }

void GameController::SetStatisticsText(const std::string& text) {
  playfield_.SetStatisticsText(text);
}

void GameController::SetLabelVisible(StatLabel label, bool visible) {
  playfield_.SetLabelVisible(label, visible);
}

void GameController::SetFormCursor(FormCursor cursor) { playfield_.SetFormCursor(cursor); }

void GameController::ShowFireCursor() { playfield_.ShowFireCursor(); }

void GameController::LoadCrossIntoSlot() { playfield_.LoadCrossIntoSlot(); }

// What the game plays and asks.

void GameController::RequestSound(zelkor::SoundKind sound) {
  if (SoundThread) SoundThread->Request(sound);
}

bool GameController::IsHighScore() {
  // A score in the table that is not a number throws here; the error box shows it and the game
  // stays ended without an entry.
  return zelkor::IsHighScore(highScores_, game_.State().Score, NewEntryIndex);
}

void GameController::AddHighScore() {
  // The name prompt runs a loop of its own: whatever the tick has drawn is on screen first.
  playfield_.FlushCells();
  const std::string name = env_.AskName ? env_.AskName(&window_) : NamePrompt::Ask(&window_);
  // The date is taken once the prompt has closed.
  zelkor::AddHighScore(highScores_, NewEntryIndex, name, zelkor::TodayShortDate(),
                       game_.State().Score, game_.State().Shots);
  newResults_.push_back(highScores_.at(static_cast<std::size_t>(NewEntryIndex)));
  showTable_();
}

}  // namespace zelkor::ui
