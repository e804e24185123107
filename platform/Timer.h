// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include "engine/PeriodicClock.h"

namespace zelkor {

// A message-driven timer on real time: it ticks on the thread that owns it and goes on ticking
// inside nested event loops (menus, modal windows), with the schedule every PeriodicClock
// keeps. Each tick runs the OnTick function and then signals Timer.
class TTimer : public QObject, public PeriodicClock {
  Q_OBJECT

 public:
  explicit TTimer(QObject* parent = nullptr);

  // Milliseconds to the next tick, or -1 when no tick is due.
  int RemainingTime() const { return timer_.remainingTime(); }

 signals:
  void Timer();

 private:
  void StartPeriod() override;
  void StopPeriod() override { timer_.stop(); }

  QTimer timer_;
};

}  // namespace zelkor
