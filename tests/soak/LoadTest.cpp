// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <semaphore>

#include "SoakWindow.h"
#include "assets/Resources.h"
#include "audio/Sound.h"
#include "platform/Timer.h"

namespace {

using Steady = std::chrono::steady_clock;
using zelkor::SoundKind;
using namespace std::chrono_literals;

double MillisecondsBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The real mixer player, held inside its first sound until the test lets it go. While it is
// held the worker can take no request, so every press made meanwhile shows that the window
// never waits for it.
class HeldMixerPlayer : public zelkor::audio::ShotPlayer {
 public:
  HeldMixerPlayer()
      : mixer_(
            [](const char* name) { return zelkor::assets::LoadWave(QString::fromLatin1(name)); }) {}

  void Play(SoundKind sound) override {
    if (played_.load() == 0) {
      // Long enough for a whole game: the test lets it go half-way.
      timedOut_ = !gate_.try_acquire_for(120s);
    }
    mixer_.Play(sound);
    last_.store(sound);
    played_.fetch_add(1);
  }

  void Release() { gate_.release(); }
  bool TimedOut() const { return timedOut_.load(); }
  int Played() const { return played_.load(); }
  SoundKind Last() const { return last_.load(); }

 private:
  zelkor::audio::MixerShotPlayer mixer_;
  std::binary_semaphore gate_{0};
  std::atomic<bool> timedOut_{false};
  std::atomic<int> played_{0};
  std::atomic<SoundKind> last_{SoundKind::Miss};
};

// One whole game on the real clocks, with about fifty presses a second on the cells and the
// water, and the real shot-sound worker behind them.
TEST(Load, FiftyPressesASecondForAWholeGame) {
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  zelkor::ui::MainEnvironment env = zelkor::soak::QuietEnvironment(files);
  HeldMixerPlayer* player = nullptr;
  env.MakeShotPlayer = [&player] {
    auto made = std::make_unique<HeldMixerPlayer>();
    player = made.get();
    return made;
  };
  int namesAsked = 0;
  env.AskName = [&namesAsked](QWidget*) {
    ++namesAsked;
    return std::string("Loader");
  };
  std::vector<QString> shown;
  env.ShowModal = [&shown](QDialog& window) { shown.push_back(window.objectName()); };
  // The real clocks, with the time of every ship tick written down after the tick has run.
  std::vector<Steady::time_point> ticks;
  env.MakeClock = [&ticks](zelkor::Clock which) {
    auto timer = std::make_unique<zelkor::TTimer>();
    if (which == zelkor::Clock::Boat) {
      QObject::connect(timer.get(), &zelkor::TTimer::Timer,
                       [&ticks] { ticks.push_back(Steady::now()); });
    }
    return std::unique_ptr<zelkor::PeriodicClock>(std::move(timer));
  };
  std::unique_ptr<zelkor::TfrmMain> window = zelkor::soak::OpenMainWindow(std::move(env));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(player, nullptr);
  const zelkor::GameState& state = window->Controller().Game().State();

  std::vector<QPoint> cells(zelkor::kCellCount);
  for (int i = 0; i < zelkor::kCellCount; ++i) cells[i] = zelkor::soak::CellCentre(*window, i);

  zelkor::soak::ClickAt(
      *window, window->findChild<QWidget*>(QStringLiteral("btnPlay"))->geometry().center());
  ASSERT_TRUE(state.Playing);

  int sent = 0;  // presses made while the game ran
  int shotsWhenReleased = -1, sentWhenReleased = -1;
  SoundKind lastRequested = SoundKind::Miss;
  std::vector<double> pressMs;
  QEventLoop loop;
  QTimer presses;
  presses.setTimerType(Qt::PreciseTimer);
  presses.setInterval(20);
  QObject::connect(&presses, &QTimer::timeout, [&] {
    if (!state.Playing) {
      loop.quit();
      return;
    }
    if (shotsWhenReleased < 0 && state.TimeLeft <= zelkor::kGameLength / 2) {
      shotsWhenReleased = state.Shots;
      sentWhenReleased = sent;
      player->Release();
    }
    // Every other press goes to a cell, to a ship on view when there is one; the rest go into
    // the water.
    QPoint at = zelkor::soak::kWater;
    if (sent % 2 == 0) {
      at = cells[static_cast<size_t>(sent / 2 % zelkor::kCellCount)];
      for (int i = 0; i < zelkor::kCellCount; ++i) {
        const zelkor::TargetSlot& slot =
            window->Controller().Game().Slots()[static_cast<size_t>(i)];
        if (std::abs(slot.Phase) <= zelkor::kVisiblePhase && slot.Hit == 0) at = cells[i];
      }
    }
    const int scoreBefore = state.Score;
    const Steady::time_point start = Steady::now();
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    pressMs.push_back(MillisecondsBetween(start, Steady::now()));
    // The press has been taken (mousePress delivers it before it runs the events that are due),
    // so whether it was a shot depends only on whether the game ran when it was sent.
    ++sent;
    lastRequested = state.Score > scoreBefore ? SoundKind::Hit : SoundKind::Miss;
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
  });
  presses.start();
  QTimer::singleShot(120s, &loop, &QEventLoop::quit);
  loop.exec();
  presses.stop();

  ASSERT_FALSE(state.Playing) << "the game did not end within two minutes";
  EXPECT_EQ(state.Shots, sent);
  // Once the game is over presses are no shots.
  zelkor::soak::ClickAt(*window, zelkor::soak::kWater);
  EXPECT_EQ(state.Shots, sent);
  EXPECT_LE(state.Score, state.Shots);
  EXPECT_GT(state.Score, 0);
  EXPECT_GT(sent, 2500) << "about fifty presses a second for a minute";
  // While the worker was held the presses went on and every one was a shot.
  EXPECT_FALSE(player->TimedOut()) << "the worker's gate was never opened by the test";
  EXPECT_GT(sentWhenReleased, 1000);
  EXPECT_EQ(shotsWhenReleased, sentWhenReleased);
  // Once let go the worker plays the newest request; older ones not yet taken were replaced.
  EXPECT_TRUE(QTest::qWaitFor([&] { return player->Last() == lastRequested; }, 5000));
  EXPECT_GE(player->Played(), 2);
  EXPECT_LE(player->Played(), sent);

  EXPECT_EQ(namesAsked, 1);
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("frmHighScores")});
  window->close();
  QFile saved(files.filePath(QStringLiteral("zelkor.ini")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  EXPECT_TRUE(bytes.startsWith("[0]\r\nName=Loader\r\n")) << bytes.data();
  EXPECT_TRUE(bytes.contains("\r\nScore=" + QByteArray::number(state.Score) + "\r\n"));

  std::vector<double> periods;
  for (size_t i = 1; i < ticks.size(); ++i)
    periods.push_back(MillisecondsBetween(ticks[i - 1], ticks[i]));
  const zelkor::soak::Spread press = zelkor::soak::SpreadOf(pressMs);
  const zelkor::soak::Spread tick = zelkor::soak::SpreadOf(periods);
  std::printf("presses: %d shots, %d hits, %d sounds played\n", sent, state.Score,
              player->Played());
  std::printf("press call: mean %.3f ms, max %.3f ms\n", press.Mean, press.Max);
  std::printf("ship ticks: %zu, period mean %.2f ms, stddev %.2f ms, min %.2f ms, max %.2f ms\n",
              ticks.size(), tick.Mean, tick.StdDev, tick.Min, tick.Max);
}

}  // namespace
