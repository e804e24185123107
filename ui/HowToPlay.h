// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

class QPlainTextEdit;

namespace zelkor {

class TImage;
class TElSpeedButton;

// The rules as the window shows them, one entry a line, every space as written.
extern const std::array<const char*, 32> kRulesLines;
// The lines joined by line breaks, as the text box holds them.
QString RulesText();
// The faces the rules are shown in, the first of them installed.
QStringList RulesFaces();

// The "How to play..." window: the rules in a read-only teal text box over a sea picture, and a
// picture button that closes it. It never pauses the game, so a game can go on and end behind
// it.
class TfrmHowToPlay : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmHowToPlay(QWidget* parent = nullptr);
  // With the window's sea picture decoded beforehand (Picture()), e.g. on another thread.
  TfrmHowToPlay(QWidget* parent, const QImage& picture);

  // The window's background picture, as the constructor would load it. Safe on any thread.
  static QImage Picture();

  // Shows the window centred on the screen and returns when it has closed.
  int ShowModal();

  void btnCloseClick();
  // The text box gives the focus back as soon as it gets it: no caret ever shows in it.
  void Memo1Enter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A close asked for by the window manager (its close box, Alt+F4) is refused: btnClose is
  // the only way out.
  void closeEvent(QCloseEvent* event) override;

 private:
  TImage* Image1;
  TElSpeedButton* btnClose;
  QPlainTextEdit* Memo1;
};

}  // namespace zelkor
