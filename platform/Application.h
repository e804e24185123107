// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zelkor {

// The error box's text: the message with a full stop appended when its last character sorts
// after the full stop.
QString ErrorBoxText(QString message);

// The application object: its title is the taskbar text and the error box's caption. An
// exception that escapes any event handler ends that handler, is shown in the error box, and
// the program goes on.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  // Shows the error box with this caption and text.
  using ErrorHandler = std::function<void(const QString& caption, const QString& text)>;

  TApplication(int& argc, char** argv);

  static TApplication* Instance();

  QString Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  // A critical box with one OK button, captioned with the title, the text ErrorBoxText(message).
  static void ShowError(const QString& message);
  // Replaces the box that ShowError opens (tests record what it would show instead of blocking
  // on a modal box); answers the previous handler. An empty handler restores the box.
  static ErrorHandler SetErrorHandler(ErrorHandler handler);

  // Runs `handler` the way the message loop runs an event handler: an exception that escapes
  // it ends it at that point and is shown in the error box. Answers whether it ran to its end.
  // The start-up steps before the message loop run this way too.
  static bool RunHandler(const std::function<void()>& handler);

  // Minimizes the main window, keeping its taskbar entry.
  void Minimize();
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  QWidget* MainWindow() const { return mainWindow_; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  QPointer<QWidget> mainWindow_;
};

}  // namespace zelkor
