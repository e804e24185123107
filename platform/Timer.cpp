// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Timer.h"

namespace zelkor {

TTimer::TTimer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    RunTick();
    emit Timer();
  });
}

void TTimer::StartPeriod() {
  // An interval of zero keeps an enabled timer silent rather than ticking on every idle moment.
  if (Interval() > 0) {
    timer_.start(Interval());
  } else {
    timer_.stop();
  }
}

}  // namespace zelkor
