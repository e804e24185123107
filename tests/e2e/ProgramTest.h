// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <vector>

#include "tests/xsession/XSession.h"

namespace zelkor::e2e {

// The windows' titles, by which the tests find them on the screen.
inline const QString kTitle = QStringLiteral("=== ZELKOR ===");
inline const QString kRulesTitle = QStringLiteral("How to play...");
inline const QString kTableTitle = QStringLiteral("Best players");
inline const QString kPromptTitle = QStringLiteral("You achieved a High Score result!");

// Where a test keeps its screenshots: in the build tree, so they can be looked at after a run.
QString ShotPath(const QString& name);

// The two digits of a counter whose face lies at `face` on the screen, or -1 if unreadable.
int CounterAt(const QImage& shot, QPoint face, const QString& list);

// The lines of the program's standard error that are not known to be harmless notes of the
// libraries it uses.
QStringList UnexpectedErrorLines(const QByteArray& err);

// How long a step of the program (a window, a frame, an answer to a click or a key) may take on
// a slow machine under full load before a test gives up on it.
constexpr int kPatienceMs = XSession::kPatienceMs;
// How long a whole game of a minute may take, the program held still now and then, on such a
// machine.
constexpr int kGameMs = 240000;

// The real program in a working directory of its own, on an X server of its own.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts the program in workDir and waits for its first frame; a fatal failure when it does
  // not come. The variables are added to the session's environment.
  void StartProgram(const QProcessEnvironment& extra = {}, const QStringList& arguments = {});
  // Clicks btnPlay and waits for the clock to run; a fatal failure when it does not.
  void PlayGame();
  // The two below are in Aiming.cpp.
  // Plays a game and fires at the ships as they show until one is hit; a fatal failure when
  // none is.
  void HitAShip();

  // What one look at the sea saw, with the program held still meanwhile.
  struct Look {
    bool Held = false;  // the program could be held still
    int Time = -1;      // the counters shown, -1 where unreadable
    int Score = -1;
    int Aimed = 0;  // the ships clicked
  };
  // Holds the program still, reads the screen and, while the time shown is above lastSecond,
  // clicks every cell that shows a ship not fired at yet, so that what is aimed at is still
  // there when the click arrives, however slow the screenshot. firedAt remembers those ships
  // from look to look (a hit ship burns on until it has sunk). Afterwards lets the game run at
  // least twice as long as it stood.
  Look LookAndFire(std::array<bool, 9>& firedAt, int lastSecond = 0);
  // Quits with btnClose and expects a clean exit with nothing unexpected on standard error.
  void QuitAndExpectCleanExit();

  // The whole screen, also saved under the name when one is given.
  QImage Shot(const QString& name = {});
  enum Which { kTime, kScore };
  int Counter(const QImage& shot, Which which) const;
  QPoint At(int x, int y) const { return origin + QPoint(x, y); }
  // One xdotool call that clicks every point in turn, window-relative.
  bool ClickAll(const std::vector<QPoint>& points);
  // Gives the window the keyboard (see XSession::Focus) and checks that it has it.
  bool Focus(unsigned long window);
  // Gives the window the keyboard, presses the key and waits until the window has gone from
  // the screen; a fatal failure, naming it by its title, when it stays.
  void CloseWithKey(unsigned long id, const QString& title, const QString& key);

  // Window-relative click points of the controls.
  static constexpr QPoint kPlay{53, 401};
  static constexpr QPoint kPause{133, 429};
  static constexpr QPoint kClose{225, 445};
  static constexpr QPoint kHighScore{417, 445};
  static constexpr QPoint kWater{100, 320};
  // The centres of the nine cells, Image1 to Image9.
  static const std::vector<QPoint> kCellCentres;

  // What manages the windows; a fixture that wants a window manager sets it before SetUp.
  XSession::Manager manager = XSession::Manager::None;
  std::unique_ptr<XSession> session;
  QTemporaryDir workDir;
  unsigned long window = 0;
  QPoint origin;
  QSize size;

 private:
  QString suppressions_;
  QTemporaryDir runtimeDir_;
};

}  // namespace zelkor::e2e
