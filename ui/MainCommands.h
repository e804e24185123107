// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <array>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace zelkor::ui {

struct MainEnvironment;
class GameController;
class MainPictures;
class MainPlayfield;

// The main window's commands and its two pop-up menus, the system menu (BoatMenu) and the
// Our games menu (PopupMenu1): new game, pause, music, the Best players table, quit, the rules,
// About, minimize and the game pages. The commands that open the other three windows find them
// among the main window's children and do nothing until they are there.
class MainCommands {
  Q_DECLARE_TR_FUNCTIONS(zelkor::ui::MainCommands)

 public:
  MainCommands(QWidget& window, const MainEnvironment& env, GameController& controller,
               MainPlayfield& playfield, const MainPictures& pictures);
  MainCommands(const MainCommands&) = delete;
  MainCommands& operator=(const MainCommands&) = delete;

  void NewClick();
  void mnuPauseOrResumeClick();
  void btnMusicClick();
  // Whether the Music entry carries its check mark.
  bool MusicChecked() const;
  void mnuHighscoreClick();
  void mnuQuitClick();
  void mnuHowToPlayClick();
  void mnuAboutClick();
  void imgMinimizeClick();
  void imgSystemMouseDown(Qt::MouseButton button, QPoint pos);
  void btnOurGamesMouseUp();
  void BoatMenuPopup();
  void OpenGamePage(int entry);
  // The table entry's command, as the menu runs it, once a new result has entered the table.
  void ShowNewEntry();

 private:
  void CreateMenus();
  void ShowModal(QDialog& window);

  QWidget& window_;
  const MainEnvironment& env_;
  GameController& controller_;
  MainPlayfield& playfield_;
  std::array<QImage, 10> imlButtons;

  QMenu* BoatMenu = nullptr;
  QAction* mnuNewGame = nullptr;
  QAction* mnuPauseOrResume = nullptr;
  QAction* mnuMusic = nullptr;
  QAction* mnuHighscore = nullptr;
  QMenu* PopupMenu1 = nullptr;
};

}  // namespace zelkor::ui
