#pragma once

#include <QObject>
#include <QTimer>
#include <utility>

#include "engine/PeriodicClock.h"

namespace zelkor {

// A message-driven timer on real time: it ticks on the thread that owns it and goes on ticking
// inside nested event loops (menus, modal windows), with the schedule every PeriodicClock
// keeps. Each tick runs the OnTick function and then signals Timer.
class TTimer : public QObject, public PeriodicClock {
  Q_OBJECT

 public:
  explicit TTimer(QObject* parent = nullptr);

  void SetInterval(int milliseconds) override;
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }
  void OnTick(Tick tick) override { tick_ = std::move(tick); }
  // Milliseconds to the next tick, or -1 when no tick is due.
  int RemainingTime() const { return timer_.remainingTime(); }

 signals:
  void Timer();

 private:
  void Restart();

  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = false;
  Tick tick_;
};

}  // namespace zelkor
