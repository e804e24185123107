// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ClickFilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace zelkor {
namespace {

class ClickFilter : public QObject {
 public:
  ClickFilter(QWidget* widget, std::function<void()> handler)
      : QObject(widget), widget_(widget), handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    // The left button belongs to the click: taking it here keeps it from travelling on to the
    // window under a label that would ignore it.
    if (type == QEvent::MouseButtonRelease) {
      const bool click = pressed_ && widget_->rect().contains(mouse->position().toPoint());
      pressed_ = false;
      if (click) handler_();
    } else {
      pressed_ = true;
    }
    return true;
  }

 private:
  QWidget* widget_;
  std::function<void()> handler_;
  bool pressed_ = false;
};

}  // namespace

void OnClick(QWidget* widget, std::function<void()> handler) {
  widget->installEventFilter(new ClickFilter(widget, std::move(handler)));
}

}  // namespace zelkor
