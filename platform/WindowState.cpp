// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WindowState.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <utility>

namespace zelkor {

namespace {

class MinimizeWatch : public QObject {
 public:
  MinimizeWatch(QWidget* window, std::function<void()> handler)
      : QObject(window), window_(window), handler_(std::move(handler)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window system's own change of state reaches the widget as this event too, after the
    // toolkit has taken the new state: one that was minimized before is no new minimizing.
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        !static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized) &&
        window_->isMinimized()) {
      handler_();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> handler_;
};

}  // namespace

void OnMinimized(QWidget* window, std::function<void()> handler) {
  new MinimizeWatch(window, std::move(handler));
}

}  // namespace zelkor
