// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "SoakWindow.h"
#include "audio/Sound.h"
#include "engine/VirtualClock.h"

namespace {

// The sounds go nowhere: five hundred games would keep the output busy for over eight hours of
// game time. The load run is the one that plays them.
class SilentPlayer : public zelkor::audio::ShotPlayer {
 public:
  void Play(zelkor::SoundKind) override {}
};

// What the Best players table should hold, kept apart from the window: the names and scores
// from the top, at most ten, a new result going above the first row it beats.
struct ExpectedRow {
  std::string Name;
  int Score = 0;
};

void Enter(std::vector<ExpectedRow>& rows, const std::string& name, int score) {
  auto at = std::find_if(rows.begin(), rows.end(),
                         [score](const ExpectedRow& row) { return row.Score < score; });
  rows.insert(at, ExpectedRow{name, score});
  if (rows.size() > zelkor::kHighScoreRows) rows.pop_back();
}

bool Enters(const std::vector<ExpectedRow>& rows, int score) {
  return score > 0 && (rows.size() < zelkor::kHighScoreRows || rows.back().Score < score);
}

// Five hundred whole games in one window on the virtual clock: every game ends, its shots are
// the presses made, the table follows the results, and memory stays where it settled.
TEST(Soak, FiveHundredGamesInOneWindow) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer build runs several times slower; on a two-core machine running the other
  // tests beside it, 500 games would come close to the test's time limit. 200 still show a leak.
  constexpr int kGames = 200;
#else
  constexpr int kGames = 500;
#endif
  constexpr int kSampleEvery = 50;

  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  zelkor::VirtualTime clock;
  zelkor::ui::MainEnvironment env = zelkor::soak::QuietEnvironment(files);
  env.MakeClock = clock.Factory();
  env.MakeShotPlayer = [] { return std::make_unique<SilentPlayer>(); };
  std::string nextName;
  int namesAsked = 0;
  env.AskName = [&](QWidget*) {
    ++namesAsked;
    return nextName;
  };
  // The table is shown in its own modal loop, closed as soon as it runs, as a player would.
  int tablesShown = 0;
  QString shownTopName;
  env.ShowModal = [&](QDialog& window) {
    ++tablesShown;
    QTimer::singleShot(0, &window, &QDialog::accept);
    window.exec();
    if (auto* top = window.findChild<QLabel*>(QStringLiteral("Label1"))) {
      shownTopName = top->text();
    }
  };
  std::unique_ptr<zelkor::TfrmMain> window = zelkor::soak::OpenMainWindow(std::move(env));
  ASSERT_NE(window, nullptr);
  const zelkor::GameState& state = window->Controller().Game().State();
  const QPoint play = window->findChild<QWidget*>(QStringLiteral("btnPlay"))->geometry().center();

  std::vector<ExpectedRow> expected;
  std::vector<long> residentKb, heapKb;
  const auto started = std::chrono::steady_clock::now();
  for (int game = 1; game <= kGames; ++game) {
    SCOPED_TRACE(game);
    // Results that wander over 23 values and climb through the run, so that new results keep
    // entering the table and pushing rows out of it.
    const int wanted = game * 7 % 23 + game / 10;
    nextName = "Sailor " + std::to_string(game);
    const int namesBefore = namesAsked;

    zelkor::soak::ClickAt(*window, play);
    ASSERT_TRUE(state.Playing);
    const int64_t gameStart = clock.Now();
    int sent = 0;
    auto shoot = [&](QPoint at) {
      if (!state.Playing) return;
      zelkor::soak::ClickAt(*window, at);
      ++sent;
    };
    while (state.Playing && clock.RunNextTick()) {
      for (int i = 0; i < zelkor::kCellCount && state.Score < wanted; ++i) {
        const zelkor::TargetSlot& slot =
            window->Controller().Game().Slots()[static_cast<size_t>(i)];
        if (std::abs(slot.Phase) <= zelkor::kVisiblePhase && slot.Hit == 0) {
          shoot(zelkor::soak::CellCentre(*window, i));
        }
      }
      const int64_t played = clock.Now() - gameStart;
      if (game % 5 == 0 && played == 30000) {
        // A pause half-way: a press meanwhile is no shot. The pause drops the part of a second
        // that had passed, so the game lasts up to a second longer.
        window->Commands().mnuPauseOrResumeClick();
        ASSERT_TRUE(state.Paused);
        const int shots = state.Shots;
        zelkor::soak::ClickAt(*window, zelkor::soak::kWater);
        EXPECT_EQ(state.Shots, shots);
        window->Commands().mnuPauseOrResumeClick();
        ASSERT_FALSE(state.Paused);
      }
      if (played % 1500 == 0) {
        shoot(zelkor::soak::kWater);
        // And a press on a cell whatever it shows: a hit, or a miss on an empty cell.
        shoot(zelkor::soak::CellCentre(*window,
                                       static_cast<int>(clock.Now() / 1500 % zelkor::kCellCount)));
      }
    }
    ASSERT_FALSE(state.Playing) << "the game never ended";
    EXPECT_GT(clock.Now() - gameStart, 59 * 1000);
    EXPECT_LE(clock.Now() - gameStart, 59 * 1000 + 150 + (game % 5 == 0 ? 1000 : 0));
    EXPECT_EQ(state.Shots, sent);
    EXPECT_LE(state.Score, state.Shots);

    // The table against the expected one, row by row: sorted, ten rows, empty ones last.
    const bool entered = Enters(expected, state.Score);
    if (entered) Enter(expected, nextName, state.Score);
    EXPECT_EQ(namesAsked, namesBefore + (entered ? 1 : 0));
    const zelkor::HighScores& table = window->Controller().HighScores();
    ASSERT_EQ(table.size(), static_cast<size_t>(zelkor::kHighScoreRows));
    for (size_t row = 0; row < table.size(); ++row) {
      SCOPED_TRACE(row);
      if (row < expected.size()) {
        EXPECT_EQ(table[row].Name, expected[row].Name);
        EXPECT_EQ(table[row].Score, std::to_string(expected[row].Score));
      } else {
        EXPECT_EQ(table[row].Name, zelkor::kEmptyName);
        EXPECT_EQ(table[row].Score, zelkor::kEmptyScore);
      }
    }
    if (::testing::Test::HasFailure()) break;

    // What the window posted for later (repaints, deferred deletions) is done between games.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (game % kSampleEvery == 0) {
      residentKb.push_back(zelkor::soak::ResidentKb());
      heapKb.push_back(zelkor::soak::HeapKb());
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  EXPECT_EQ(tablesShown, namesAsked);
  EXPECT_EQ(shownTopName, QString::fromStdString(expected.front().Name));
  ASSERT_EQ(expected.size(), static_cast<size_t>(zelkor::kHighScoreRows));

  auto print = [](const char* what, const std::vector<long>& kb) {
    std::printf("%s every %d games (MB):", what, kSampleEvery);
    for (long k : kb) std::printf(" %.2f", static_cast<double>(k) / 1024.0);
    std::printf("\n");
  };
  std::printf("%d games in %.1f s, %d names asked\n", kGames, seconds, namesAsked);
  print("resident memory", residentKb);
  print("heap in use", heapKb);
  // The first samples are taken once the caches and fonts have settled, after fifty games.
  auto growth = [](const std::vector<long>& kb) {
    return *std::max_element(kb.begin(), kb.end()) - kb.front();
  };
  ASSERT_EQ(residentKb.size(), static_cast<size_t>(kGames / kSampleEvery));
  ASSERT_GT(residentKb.front(), 0);
  // The heap figure is exact, so it gets the tighter bound: some 5 kB lost a game fails it.
  EXPECT_LT(growth(heapKb), 2 * 1024) << "the heap grew by more than 2 MB";
  // Under the sanitizer resident memory climbs with its own bookkeeping; the heap figure above
  // is the one that shows a leak there.
  if (!zelkor::soak::kSanitized) {
    EXPECT_LT(growth(residentKb), 8 * 1024) << "resident memory grew by more than 8 MB";
  }

  // Closing writes the table as it ended.
  window->close();
  QFile saved(files.filePath(QStringLiteral("zelkor.ini")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  for (const ExpectedRow& row : expected) {
    EXPECT_TRUE(bytes.contains(QByteArray("Name=") + row.Name.c_str())) << row.Name;
  }
}

}  // namespace
