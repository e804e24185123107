// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <utility>

#include "audio/Midi.h"
#include "platform/Application.h"
#include "platform/ImageForm.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "platform/Placement.h"
#include "platform/SpeedButton.h"
#include "platform/WindowState.h"

namespace zelkor {

TfrmMain::TfrmMain(zelkor::ui::MainEnvironment environment, zelkor::ui::MainPictures pictures,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      env_(std::move(environment)),
      pictures_(std::move(pictures)),
      playfield_(*this, pictures_),
      controller_(env_, playfield_, *this, [this] { commands_.ShowNewEntry(); }),
      commands_(*this, env_, controller_, playfield_, pictures_) {
  setObjectName(QStringLiteral("frmMain"));
  setFixedSize(640, 480);
  // The toolkit narrows the families to the one installed when it first lays out text in it,
  // which none of the first frame's controls does.
  setFont(SansSerifFamilies(10, false));
  setFocusPolicy(Qt::StrongFocus);
  ConnectControls();
  // Minimized by the window manager, a task bar or a shortcut, a running game pauses just as
  // before the program's own minimizing; nothing resumes it when the window comes back.
  zelkor::OnMinimized(this, [this] { controller_.Game().PauseRequest(); });
  // As in any handler, a failure ends the creation handler at that step and is shown; the
  // window is still made and the program goes on with what was created.
  zelkor::TApplication::RunHandler([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::ConnectControls() {
  zelkor::ui::MainPlayfield& f = playfield_;
  zelkor::ui::MainCommands& c = commands_;
  connect(f.imgForm, &TfcImageForm::MouseDown, this, [this] { imgFormMouseDown(); });
  for (int i = 0; i < zelkor::kCellCount; ++i) {
    TImage* cell = f.Cell(i);
    connect(cell, &TImage::MouseDown, this, [this, cell] { Image1MouseDown(cell); });
    connect(cell, &TImage::MouseUp, this, [this] { Image1MouseUp(); });
  }
  connect(f.imgMinimize, &TImage::Click, this, [&c] { c.imgMinimizeClick(); });
  connect(f.imgSystem, &TImage::MouseDown, this,
          [&c](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
            c.imgSystemMouseDown(button, pos);
          });
  connect(f.imgAbout, &TImage::Click, this, [&c] { c.mnuAboutClick(); });

  // The seven buttons answer the release of any mouse button, not only a left click.
  connect(f.btnPlay, &TElSpeedButton::MouseUp, this, [&c] { c.NewClick(); });
  connect(f.btnPause, &TElSpeedButton::MouseUp, this, [&c] { c.mnuPauseOrResumeClick(); });
  connect(f.btnClose, &TElSpeedButton::MouseUp, this, [&c] { c.mnuQuitClick(); });
  connect(f.btnMusic, &TElSpeedButton::MouseUp, this, [&c] { c.btnMusicClick(); });
  connect(f.btnHighScore, &TElSpeedButton::MouseUp, this, [&c] { c.mnuHighscoreClick(); });
  connect(f.btnAbout, &TElSpeedButton::MouseUp, this, [&c] { c.mnuHowToPlayClick(); });
  connect(f.btnOurGames, &TElSpeedButton::MouseUp, this, [&c] { c.btnOurGamesMouseUp(); });
}

void TfrmMain::FormCreate() {
  playfield_.PrepareCells();
  playfield_.LoadSprites();
  controller_.CreateSoundThread();
  if (!env_.MusicAfterFirstFrame) controller_.OpenMusic();
  controller_.ResetGame();
  playfield_.LoadCounters();
  controller_.DrawTime();
  controller_.DrawScore();
  playfield_.ShowSystemPlate(false);
  playfield_.ReleaseTitlePictures();
  controller_.LoadHighScores();
  // The outline has to be in place before the window is first shown.
  playfield_.ApplyOutline();
}

void TfrmMain::PlaceOnScreen() {
  if (placed_) return;
  placed_ = true;
  // The window has no frame of its own: the window is what the player sees.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(zelkor::CentredIn(screen->availableGeometry(), size()));
  }
}

void TfrmMain::setVisible(bool visible) {
  // Centred on the screen the first time it is shown, and placed before it is mapped, so it
  // never flashes elsewhere.
  if (visible) PlaceOnScreen();
  QWidget::setVisible(visible);
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  // Esc minimizes, whatever shift keys are held; every other key is ignored.
  if (event->key() == Qt::Key_Escape) {
    commands_.imgMinimizeClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TfrmMain::FormClose() { controller_.Close(); }

void TfrmMain::EndSession(bool displayLost) {
  controller_.ReportErrorsWithoutBox();
  if (displayLost) {
    FormClose();
    controller_.EndThreads();
  } else {
    close();
  }
}

bool TfrmMain::event(QEvent* event) {
  // The music's end-of-play notice, posted from the audio thread.
  if (event->type() == zelkor::audio::MciNotifyEvent()) {
    controller_.MMMciNotify();
    return true;
  }
  return QWidget::event(event);
}

// Shots.

void TfrmMain::Image1MouseDown(const TImage* sender) {
  controller_.Game().Image1MouseDown(sender->Tag());
}

void TfrmMain::Image1MouseUp() { controller_.Game().Image1MouseUp(); }

void TfrmMain::imgFormMouseDown() { controller_.Game().imgFormMouseDown(); }

}  // namespace zelkor
