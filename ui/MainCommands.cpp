// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MainCommands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "platform/Picture.h"
#include "platform/SpeedButton.h"
#include "ui/About.h"
#include "ui/Config.h"
#include "ui/GameController.h"
#include "ui/HighScore.h"
#include "ui/HowToPlay.h"
#include "ui/Main.h"
#include "ui/MainPlayfield.h"

namespace zelkor::ui {

namespace {

QIcon IconOf(const QImage& picture) { return QIcon(QPixmap::fromImage(picture)); }

// The captions the game gives the Pause/Resume entry, carried by the translations.
[[maybe_unused]] constexpr const char* kPauseOrResumeCaptions[] = {
    QT_TRANSLATE_NOOP("zelkor::ui::MainCommands", "Pause"),
    QT_TRANSLATE_NOOP("zelkor::ui::MainCommands", "Resume")};

// One of the other windows, once the program has made it.
template <typename Window>
Window* Other(const QWidget& main) {
  return main.findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

MainCommands::MainCommands(QWidget& window, const MainEnvironment& env, GameController& controller,
                           MainPlayfield& playfield, const MainPictures& pictures)
    : window_(window), env_(env), controller_(controller), playfield_(playfield) {
  for (int i = 0; i < 10; ++i) {
    imlButtons[i] = pictures.Layout("imlButtons." + QString::number(i));
  }
  CreateMenus();
}

void MainCommands::CreateMenus() {
  auto item = [this](QMenu* menu, const char* name, const QString& caption, int picture,
                     void (MainCommands::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0) {
      action->setIcon(IconOf(imlButtons[picture]));
    }
    QObject::connect(action, &QAction::triggered, &window_,
                     [this, handler] { (this->*handler)(); });
    return action;
  };
  auto separator = [](QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
  };
  // The game pages: the same four entries in the system menu's submenu and in the Our games
  // menu, this game's own entry first and in bold.
  auto gameItems = [this, separator](QMenu* menu, std::array<const char*, 5> names) {
    for (int entry = 0; entry < 4; ++entry) {
      const char* name = names[entry == 0 ? 0 : entry + 1];
      QAction* action =
          menu->addAction(QString::fromUtf8(zelkor::config::GameLinks[entry].Caption));
      action->setObjectName(QString::fromLatin1(name));
      action->setIcon(IconOf(imlButtons[6 + entry]));
      QObject::connect(action, &QAction::triggered, &window_,
                       [this, entry] { OpenGamePage(entry); });
      if (entry == 0) {
        menu->setDefaultAction(action);
        separator(menu, names[1]);
      }
    }
  };

  BoatMenu = new QMenu(&window_);
  BoatMenu->setObjectName(QStringLiteral("BoatMenu"));
  // The plate comes up as the menu closes, before the chosen entry's command runs: About, Best
  // players and How to play run their own loops, and the plate must not look pressed meanwhile.
  QObject::connect(BoatMenu, &QMenu::aboutToHide, &window_,
                   [this] { playfield_.ShowSystemPlate(false); });
  mnuNewGame = item(BoatMenu, "mnuNewGame", tr("&New game"), 0, &MainCommands::NewClick);
  mnuPauseOrResume =
      item(BoatMenu, "mnuPauseOrResume", tr("&Pause"), 1, &MainCommands::mnuPauseOrResumeClick);
  mnuMusic = BoatMenu->addAction(tr("&Music"));
  mnuMusic->setObjectName(QStringLiteral("mnuMusic"));
  mnuMusic->setCheckable(true);
  mnuMusic->setChecked(true);
  // The music command, not the menu, decides the check mark: undo the menu's own toggle.
  QObject::connect(mnuMusic, &QAction::triggered, &window_, [this](bool checked) {
    mnuMusic->setChecked(!checked);
    btnMusicClick();
  });
  mnuHighscore =
      item(BoatMenu, "mnuHighscore", tr("&High Scores"), 2, &MainCommands::mnuHighscoreClick);
  item(BoatMenu, "mnuQuit", tr("&Quit"), 3, &MainCommands::mnuQuitClick);
  separator(BoatMenu, "N1");
  item(BoatMenu, "mnuHowToPlay", tr("How &to play"), 4, &MainCommands::mnuHowToPlayClick);
  item(BoatMenu, "mnuAbout", tr("&About"), 4, &MainCommands::mnuAboutClick);
  QMenu* ourGames = BoatMenu->addMenu(IconOf(imlButtons[5]), tr("&Our games"));
  ourGames->setObjectName(QStringLiteral("Ourgames1Menu"));
  ourGames->menuAction()->setObjectName(QStringLiteral("Ourgames1"));
  gameItems(ourGames, {"ThisGame1", "N2", "SiblingGame1", "SiblingGame2", "SiblingGame3"});

  PopupMenu1 = new QMenu(&window_);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  gameItems(PopupMenu1, {"MenuItem10", "MenuItem11", "MenuItem12", "MenuItem13", "MenuItem14"});
}

void MainCommands::NewClick() { controller_.Game().NewClick(); }

void MainCommands::mnuPauseOrResumeClick() { controller_.Game().mnuPauseOrResumeClick(); }

void MainCommands::btnMusicClick() {
  if (!controller_.HasMusic()) return;
  controller_.btnMusicClick();
  mnuMusic->setChecked(controller_.MusicMenuChecked());
}

bool MainCommands::MusicChecked() const { return mnuMusic->isChecked(); }

void MainCommands::mnuHighscoreClick() {
  controller_.Game().PauseRequest();
  auto* table = Other<zelkor::TfrmHighScores>(window_);
  if (table == nullptr) return;
  table->Fill(controller_.HighScores());
  ShowModal(*table);
}

void MainCommands::ShowNewEntry() { mnuHighscore->trigger(); }

void MainCommands::mnuQuitClick() { window_.close(); }

void MainCommands::mnuHowToPlayClick() {
  // No pause: the game goes on, and may end, behind the rules.
  if (auto* rules = Other<zelkor::TfrmHowToPlay>(window_)) ShowModal(*rules);
}

void MainCommands::mnuAboutClick() {
  controller_.Game().PauseRequest();
  if (auto* about = Other<zelkor::TfrmAbout>(window_)) ShowModal(*about);
}

void MainCommands::ShowModal(QDialog& window) {
  if (env_.ShowModal) {
    env_.ShowModal(window);
  } else if (auto* about = qobject_cast<zelkor::TfrmAbout*>(&window)) {
    about->ShowModal();
  } else if (auto* rules = qobject_cast<zelkor::TfrmHowToPlay*>(&window)) {
    rules->ShowModal();
  } else if (auto* table = qobject_cast<zelkor::TfrmHighScores*>(&window)) {
    table->ShowModal();
  } else {
    window.exec();
  }
}

void MainCommands::imgMinimizeClick() {
  controller_.Game().PauseRequest();
  env_.Minimize();
}

void MainCommands::imgSystemMouseDown(Qt::MouseButton button, QPoint pos) {
  playfield_.ShowSystemPlate(true);
  const TImage* plate = playfield_.imgSystem;
  // A right press opens the menu at the pointer, any other under the plate's lower-left corner.
  const QPoint anchor = button == Qt::RightButton
                            ? plate->mapToGlobal(pos)
                            : window_.mapToGlobal(QPoint(plate->x(), plate->y() + plate->height()));
  BoatMenuPopup();
  env_.Popup(*BoatMenu, anchor);
  playfield_.ShowSystemPlate(false);
}

void MainCommands::BoatMenuPopup() {
  const zelkor::CommandLook look = controller_.Game().PauseOrResumeLook();
  mnuPauseOrResume->setText(tr(look.Caption.c_str()));
  mnuPauseOrResume->setEnabled(look.Enabled);
}

void MainCommands::btnOurGamesMouseUp() {
  const TElSpeedButton* button = playfield_.btnOurGames;
  const QPoint corner(button->x(), button->y() + button->height());
  env_.Popup(*PopupMenu1, window_.mapToGlobal(corner));
}

void MainCommands::OpenGamePage(int entry) {
  env_.OpenUrl(QString::fromUtf8(zelkor::config::GameLinks.at(static_cast<size_t>(entry)).Url));
}

}  // namespace zelkor::ui
