// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/HowToPlay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "assets/Resources.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "platform/Placement.h"
#include "platform/SpeedButton.h"

namespace zelkor {

// Doubled spaces, trailing spaces and the spelling are the rules' own; keep them. Each line is
// translated on its own, and each translation has to fit the box on one line as these do.
const std::array<const char*, 32> kRulesLines{
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    The rules are simple... do you know the old popular \"Gopher\" "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "game?"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    You need to destroy so much enemy ships as  possible in a minute."),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    At bottom of screen you can see a various buttons such as (in "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "order from left to right):"),
    "",
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Start game"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Pause/Resume game"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Quit game"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Enable/Disable music"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Show highscores"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Show rules (this window)"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "- Our games at Internet."),
    "",
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    Also, there are a time and score counter. When time counter will "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "show \"00\" - the game will ends. Depending of your score you may "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "enter into Highscore table. Also, statistics of your game will be "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "displayed at \"sky\" part of field."),
    QT_TRANSLATE_NOOP(
        "zelkor::TfrmHowToPlay",
        "   During a game you need to shot at \"sea\" field. For a simple, this field "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "has 9 quadrants, where an enemy ships can be appear (such places "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "marked by green corners). Your goal is to make shot, when target will"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "be surfaced in aimed quadrant."),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    Succesful and unsuccesful shots are differing by sound and visual "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "effect."),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    Don't hurry to erase this game if you are unlucky. The game "),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "required some practice."),
    "",
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay",
                      "    \"ESC\" is a hotkey for window minimizing. Game will be automatically"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "paused  when window will be minimized."),
    "",
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "Good luck,"),
    QT_TRANSLATE_NOOP("zelkor::TfrmHowToPlay", "Marvolden Group."),
};

namespace {

// Room between the box's edge and the text, on every side.
constexpr int kRulesMargin = 4;

QFont RulesFont() {
  QFont font;
  font.setFamilies(RulesFaces());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  return font;
}

}  // namespace

QStringList RulesFaces() {
  // Narrow sans serifs, close to the small bitmap face the rules were broken into lines for: at
  // 12 pixels every line of them fits the box whole, none leaves a word alone. Debian 12's
  // fonts-liberation has the first; Debian 13's has no narrow face any more, and
  // fonts-urw-base35, on both, has the second.
  return {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow")};
}

QString RulesText() {
  QStringList lines;
  for (const char* line : kRulesLines) {
    lines << (*line != '\0' ? QCoreApplication::translate("zelkor::TfrmHowToPlay", line)
                            : QString());
  }
  return lines.join('\n');
}

QImage TfrmHowToPlay::Picture() { return assets::LayoutPicture("TFRMHOWTOPLAY", "Image1"); }

TfrmHowToPlay::TfrmHowToPlay(QWidget* parent) : TfrmHowToPlay(parent, Picture()) {}

TfrmHowToPlay::TfrmHowToPlay(QWidget* parent, const QImage& picture)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmHowToPlay");
  setWindowTitle(tr("How to play..."));
  setModal(true);
  setFixedSize(405, 265);

  Image1 = new TImage(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 405, 265);
  // Sized to its picture once it has one; without one it still covers the window.
  Image1->SetPicture(picture);
  Image1->SetAutoSize(true);

  btnClose = new TElSpeedButton(this);
  btnClose->setObjectName("btnClose");
  btnClose->setGeometry(300, 207, 74, 50);
  btnClose->SetImages(assets::LayoutPicture("TFRMHOWTOPLAY", "btnClose.NormalImage"),
                      assets::LayoutPicture("TFRMHOWTOPLAY", "btnClose.MouseInImage"),
                      assets::LayoutPicture("TFRMHOWTOPLAY", "btnClose.PressedImage"));
  btnClose->SetTransparentColor(QColor(176, 190, 196));
  connect(btnClose, &TElSpeedButton::Click, this, &TfrmHowToPlay::btnCloseClick);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(24, 56, 353, 137);
  Memo1->setReadOnly(true);
  // No caret and no selection: the text is only read, by scrolling.
  Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setWordWrapMode(QTextOption::WordWrap);
  Memo1->setFont(RulesFont());
  Memo1->document()->setDocumentMargin(kRulesMargin);
  QPalette palette = Memo1->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, QColor(0, 128, 128));
    palette.setColor(group, QPalette::Text, Qt::white);
  }
  Memo1->setPalette(palette);
  Memo1->setPlainText(RulesText());
  Memo1->installEventFilter(this);
}

int TfrmHowToPlay::ShowModal() {
  CentreOnScreen(this);
  return exec();
}

void TfrmHowToPlay::btnCloseClick() { close(); }

void TfrmHowToPlay::Memo1Enter() { Memo1->clearFocus(); }

bool TfrmHowToPlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::FocusIn) {
    Memo1Enter();
    return true;  // the box never learns it had the focus, so it starts no caret
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmHowToPlay::closeEvent(QCloseEvent* event) {
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfrmHowToPlay::keyPressEvent(QKeyEvent* event) {
  // The window has no keys of its own: Esc and Enter must not close it the way a dialog's
  // default handling would; only the close button does.
  event->accept();
}

}  // namespace zelkor
