// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Application.h"

#include <exception>

#include <QMessageBox>
#include <QWidget>

namespace zelkor {

namespace {

void ShowErrorBox(const QString& caption, const QString& text) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
  // Messages carry file names and file contents: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  // The main window stays on top of everything; the box must show above it.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

TApplication::ErrorHandler& CurrentHandler() {
  static TApplication::ErrorHandler handler = ShowErrorBox;
  return handler;
}

}  // namespace

QString ErrorBoxText(QString message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) message.append(u'.');
  return message;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TApplication* TApplication::Instance() {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::ShowError(const QString& message) {
  const TApplication* app = Instance();
  CurrentHandler()(app != nullptr ? app->Title() : QApplication::applicationName(),
                   ErrorBoxText(message));
}

TApplication::ErrorHandler TApplication::SetErrorHandler(ErrorHandler handler) {
  ErrorHandler previous = CurrentHandler();
  CurrentHandler() = handler ? std::move(handler) : ErrorHandler(ShowErrorBox);
  return previous;
}

void TApplication::Minimize() {
  if (mainWindow_) mainWindow_->showMinimized();
}

bool TApplication::RunHandler(const std::function<void()>& handler) {
  // The one place where a failure inside any handler is caught: the handler ends there, the
  // player sees the message, and the program goes on.
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowError(tr("Unknown error"));
  }
  return false;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunHandler([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace zelkor
