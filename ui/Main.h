// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include "ui/GameController.h"
#include "ui/MainCommands.h"
#include "ui/MainEnvironment.h"
#include "ui/MainPlayfield.h"
#include "ui/Pictures.h"

namespace zelkor {

class TImage;

// The game's main window: the shaped sea picture with the nine cells, the two counters, the
// seven picture buttons, the title strip and its three pictures, the two pop-up menus and the
// two clocks. It is made of three parts and connects them: the playfield (every control and
// what is drawn on it), the game controller (the game, its clocks, sounds, music and table)
// and the commands with their menus. The game's rules live in zelkor::Game.
class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmMain(
      zelkor::ui::MainEnvironment environment = zelkor::ui::MainEnvironment::Desktop(),
      zelkor::ui::MainPictures pictures = zelkor::ui::MainPictures::Load(),
      QWidget* parent = nullptr);
  ~TfrmMain() override;

  zelkor::ui::MainPlayfield& Playfield() { return playfield_; }
  const zelkor::ui::MainPlayfield& Playfield() const { return playfield_; }
  zelkor::ui::GameController& Controller() { return controller_; }
  const zelkor::ui::GameController& Controller() const { return controller_; }
  zelkor::ui::MainCommands& Commands() { return commands_; }
  const zelkor::ui::MainCommands& Commands() const { return commands_; }

  // The session ends (a signal, the session manager, the end of the message loop): the window
  // closes as at Quit, which saves the table, but a failed save is told on standard error and
  // in the log, as nobody may be there to answer an error box. With the display gone only the
  // close handler runs; there is no window left to close.
  void EndSession(bool displayLost);

  void setVisible(bool visible) override;
  // Centres the window in the screen's available area, once: at the latest when it is first
  // shown; on a screen too small for it, its title strip stays on the screen. Placed before its
  // system handle is made, the window is created where it opens and need not be moved.
  void PlaceOnScreen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ConnectControls();
  void FormCreate();
  void FormClose();

  // Shots.
  void Image1MouseDown(const TImage* sender);
  void Image1MouseUp();
  void imgFormMouseDown();

  zelkor::ui::MainEnvironment env_;
  const zelkor::ui::MainPictures pictures_;
  // Made in this order and ended in the reverse: the controls, then the game behind them (its
  // music is closed before the controls go), then the commands and their menus.
  zelkor::ui::MainPlayfield playfield_;
  zelkor::ui::GameController controller_;
  zelkor::ui::MainCommands commands_;
  bool placed_ = false;
};

}  // namespace zelkor
