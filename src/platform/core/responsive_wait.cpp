#include "platform/core/responsive_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct HeldBackEvent {
  QPointer<QObject> context;
  std::function<void()> raise;
};

// Both only touched on the user-interface thread.
int waitDepth = 0;
std::vector<HeldBackEvent> heldBack;

void RaiseHeldBackEvents() {
  for (HeldBackEvent& event : std::exchange(heldBack, {}))
    if (event.context) QMetaObject::invokeMethod(event.context, std::move(event.raise), Qt::QueuedConnection);
}

}  // namespace

bool WaitResponsively(const std::function<bool()>& done, int timeoutMs, bool takeInput) {
  const QEventLoop::ProcessEventsFlags input =
      takeInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
  const QDeadlineTimer deadline =
      timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);
  QTimer bound;  // wakes the loop at the deadline; it needs no slot for that
  bound.setTimerType(Qt::PreciseTimer);
  bound.setSingleShot(true);
  if (timeoutMs >= 0) bound.start(timeoutMs);
  ++waitDepth;
  // What is due already (a repaint asked for just before) is handled even
  // when the work is done at once.
  QCoreApplication::processEvents(input);
  bool finished = done();
  while (!finished && !deadline.hasExpired()) {
    QCoreApplication::processEvents(input | QEventLoop::WaitForMoreEvents);
    finished = done();
  }
  if (--waitDepth == 0) RaiseHeldBackEvents();
  return finished;
}

void WakeResponsiveWait() {
  // Any posted event ends the loop's sleep; this one does nothing else.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [] {}, Qt::QueuedConnection);
}

bool HoldBackWhileWaiting(QObject* context, std::function<void()> raise) {
  if (waitDepth == 0) return false;
  heldBack.push_back({context, std::move(raise)});
  return true;
}

}  // namespace platform
