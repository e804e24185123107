// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QtGlobal>

namespace zelkor::e2e {

// Holds a process still for as long as it lives: its clocks stand and the input sent to it
// waits in the X server until it goes on. Looking at the screen and clicking take as long as
// they take on a busy machine; meanwhile the game does not move on, so a ship seen on the
// screen is still there when the click arrives.
class Freeze {
 public:
  explicit Freeze(qint64 pid);
  ~Freeze();
  Freeze(const Freeze&) = delete;
  Freeze& operator=(const Freeze&) = delete;

  // True once the process stands.
  bool Stopped() const { return stopped_; }

 private:
  qint64 pid_;
  bool sent_ = false;
  bool stopped_ = false;
};

// Whether the cell around `centre` (window-relative) shows anything but the empty sea there;
// only a ship, rising, up, burning or sinking, is ever drawn into a cell. `origin` is the
// window's place on the screenshot.
bool ShowsShip(const QImage& shot, QPoint origin, QPoint centre);

}  // namespace zelkor::e2e
