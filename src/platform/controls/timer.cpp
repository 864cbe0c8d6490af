/*
 * Turns the timeouts of a QTimer into Tick, or, while events are held back, queues one Tick to
 * come in its turn.
 */
#include "platform/controls/timer.h"

#include "platform/core/responsive_wait.h"

namespace platform {

Timer::Timer() {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Timer::OnTimeout);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void Timer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Restart();
}

void Timer::Restart() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

void Timer::OnTimeout() {
  if (tickHeldBack_) return;  // one late tick is enough
  // Stays set until the queued call runs; a timer disabled by then clears it without raising Tick.
  tickHeldBack_ = HoldBackWhileWaiting(this, [this] {
    tickHeldBack_ = false;
    if (enabled_) emit Tick();
  });
  if (!tickHeldBack_) emit Tick();
}

}  // namespace platform
