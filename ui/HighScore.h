// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <string>

#include "scores/HighScores.h"

class QLineEdit;

namespace zelkor {

// "Best players": the ten rows of the table, the first in red. Its cells are the labels
// "Label1" to "Label40" (names, scores, accuracies, dates), found by name when it is filled.
class TfrmHighScores : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmHighScores(QWidget* parent = nullptr);

  // Sets the cells from the table; the window is not refreshed while it is open.
  void Fill(const HighScores& table);
  // Shows the window centred on the screen and returns when it has closed.
  int ShowModal();
};

// The modal question for the name of a new high score: one line of at most 255 characters,
// "Unknown" to start with and fully selected. OK gives the field's text, even an empty one;
// Cancel, Esc and the close box give "Unknown".
class NamePrompt : public QDialog {
  Q_OBJECT

 public:
  explicit NamePrompt(QWidget* parent = nullptr);

  // The name as UTF-8, once the dialog has closed.
  std::string Answer() const;
  // Shows the prompt modally and answers the name.
  static std::string Ask(QWidget* parent);

 private:
  QLineEdit* edit_;
};

}  // namespace zelkor
