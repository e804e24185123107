#pragma once

#include <QObject>
#include <QTimer>

namespace zelkor {

// A message-driven timer: it ticks on the thread that owns it and goes on ticking inside
// nested event loops (menus, modal windows). Enabling starts a full period; disabling drops
// what has passed of it; enabling an enabled timer leaves its schedule alone.
class TTimer : public QObject {
  Q_OBJECT

 public:
  explicit TTimer(QObject* parent = nullptr);

  // A new interval on an enabled timer starts a new full period.
  void SetInterval(int milliseconds);
  int Interval() const { return interval_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // Milliseconds to the next tick, or -1 when no tick is due.
  int RemainingTime() const { return timer_.remainingTime(); }

 signals:
  void Timer();

 private:
  void Restart();

  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace zelkor
