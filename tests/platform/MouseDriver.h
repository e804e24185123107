// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zelkor::test {

// Drives the mouse through the window system's event path, as a real pointer does: presses
// grab the pointer for the pressed control, moves go to the control under the pointer or to
// the one holding it, enter and leave events follow.
class MouseDriver {
 public:
  explicit MouseDriver(QWidget* topLevel) : window_(topLevel->windowHandle()) {}

  // Positions are in the coordinates of `widget`, which may lie outside it.
  void Press(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(window_, button, {}, InWindow(widget, pos));
  }
  void Release(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(window_, button, {}, InWindow(widget, pos));
  }
  void Move(QWidget* widget, QPoint pos) { QTest::mouseMove(window_, InWindow(widget, pos)); }

 private:
  static QPoint InWindow(QWidget* widget, QPoint pos) {
    return widget->mapTo(widget->window(), pos);
  }

  QWindow* window_;
};

}  // namespace zelkor::test
