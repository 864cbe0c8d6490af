#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A timer that raises Tick (the classic Timer event) every Interval
// milliseconds while it is enabled. An Interval of 0 or less never ticks.
// Enabling it, or changing the Interval while it runs, starts the count anew.
// Ticks are ordinary events of the user-interface thread; a tick that falls
// while a command waits for a media file comes after that wait.
class Timer : public QObject {
  Q_OBJECT
 public:
  Timer();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);

 signals:
  void Tick();

 private:
  void Restart();
  void OnTimeout();

  QTimer timer_;
  bool enabled_ = false;
  int interval_ = 0;
  bool tickHeldBack_ = false;
};

}  // namespace platform
