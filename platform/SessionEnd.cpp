// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelkor {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the signal handler; -1 while no SessionEnd stands.
volatile std::sig_atomic_t signalPipe = -1;
SessionEnd* current = nullptr;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
// Whether the logging rules let the toolkit's plain warnings through. The word that the
// display is gone is one of them: they stay on for this object, which passes on only what
// the rules asked for.
std::atomic<bool> defaultWarningsWanted = true;

void KeepDefaultWarnings(QLoggingCategory* category) {
  if (previousFilter != nullptr) previousFilter(category);
  if (std::strcmp(category->categoryName(), "default") == 0) {
    defaultWarningsWanted = category->isWarningEnabled();
    category->setEnabled(QtWarningMsg, true);
  }
}

void Noted(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  // A full pipe already holds a notice that is still to be read.
  if (signalPipe >= 0) (void)!::write(signalPipe, &byte, 1);
  errno = saved;
}

}  // namespace

struct SessionEnd::Handlers {
  std::array<int, 2> Pipe{-1, -1};
  std::array<struct sigaction, kSignals.size()> Old{};
  std::array<bool, kSignals.size()> Replaced{};
};

SessionEnd::SessionEnd(std::function<void()> end, std::function<void()> displayLost)
    : end_(std::move(end)), displayLost_(std::move(displayLost)), handlers_(new Handlers) {
  current = this;
  previousHandler = qInstallMessageHandler(&SessionEnd::Message);
  previousFilter = QLoggingCategory::installFilter(&KeepDefaultWarnings);
  if (::pipe2(handlers_->Pipe.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
    signalPipe = handlers_->Pipe[1];
    notifier_ = new QSocketNotifier(handlers_->Pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      std::array<char, 16> drained{};
      while (::read(handlers_->Pipe[0], drained.data(), drained.size()) > 0) {
      }
      Ended();
    });
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      struct sigaction noted {};
      noted.sa_handler = &Noted;
      noted.sa_flags = SA_RESTART;
      sigemptyset(&noted.sa_mask);
      // A signal that the program was started with ignored (nohup) stays ignored.
      handlers_->Replaced[i] = ::sigaction(kSignals[i], nullptr, &handlers_->Old[i]) == 0 &&
                               handlers_->Old[i].sa_handler != SIG_IGN &&
                               ::sigaction(kSignals[i], &noted, nullptr) == 0;
    }
  }
#if QT_CONFIG(sessionmanager)
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Ended(); });
  }
#endif
  if (QCoreApplication* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { Ended(); });
  }
}

SessionEnd::~SessionEnd() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (handlers_->Replaced[i]) ::sigaction(kSignals[i], &handlers_->Old[i], nullptr);
  }
  signalPipe = -1;
  for (const int fd : handlers_->Pipe) {
    if (fd >= 0) ::close(fd);
  }
  QLoggingCategory::installFilter(previousFilter);
  qInstallMessageHandler(previousHandler);
  current = nullptr;
}

void SessionEnd::Ended() {
  if (ended_) return;
  ended_ = true;
  if (end_) end_();
}

bool SessionEnd::SaysDisplayLost(QtMsgType type, const QString& message) {
  // "The X11 connection broke (error 1). Did the X11 server die?" from the event queue, and
  // "The X11 connection broke: I/O error (code 1)" from the X library's I/O error handler.
  return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void SessionEnd::Message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const bool plainWarning = type == QtWarningMsg && context.category != nullptr &&
                            std::strcmp(context.category, "default") == 0;
  if (previousHandler != nullptr && (!plainWarning || defaultWarningsWanted)) {
    previousHandler(type, context, text);
  }
  SessionEnd* self = current;
  if (self == nullptr || !SaysDisplayLost(type, text) ||
      QThread::currentThread() != QCoreApplication::instance()->thread()) {
    return;
  }
  // Once: what runs now may meet the broken connection again.
  current = nullptr;
  self->ended_ = true;
  if (self->displayLost_) self->displayLost_();
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace zelkor
