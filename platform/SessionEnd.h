// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zelkor {

// The end of the player's session as it reaches the program, turned into the program's own
// close: SIGTERM and SIGHUP (logout, shutdown, a closed terminal, a kill), SIGINT (Ctrl+C),
// the session manager's request to save, the end of the application's message loop, and the
// loss of the display.
//
// A signal only writes its number into a pipe of this object's; the pipe is read in the message
// loop, so that nothing but that write happens inside the signal handler. The display is lost
// when the toolkit says that its X11 connection broke: it ends the process as soon as it has
// said so, so `displayLost` runs right there, on the main thread, before it returns. That word
// is a plain warning, which logging rules can switch off: while this object stands such
// warnings still reach it, and only those the rules ask for are passed on.
class SessionEnd : public QObject {
  Q_OBJECT

 public:
  // `end` runs in the message loop, once, for the first of a signal, the session manager's
  // request or the loop's end. `displayLost` runs once when the display is gone; the process
  // then ends with exit status 0 as soon as it returns, without the toolkit's own end, which
  // no longer has a display to end on.
  SessionEnd(std::function<void()> end, std::function<void()> displayLost);
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

  // Whether the toolkit's message says that the display connection has broken.
  static bool SaysDisplayLost(QtMsgType type, const QString& message);

 private:
  struct Handlers;
  void Ended();
  static void Message(QtMsgType type, const QMessageLogContext& context, const QString& text);

  std::function<void()> end_;
  std::function<void()> displayLost_;
  bool ended_ = false;
  std::unique_ptr<Handlers> handlers_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zelkor
