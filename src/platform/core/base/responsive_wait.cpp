#include "platform/core/base/responsive_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <list>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct QueuedEvent {
  QPointer<QObject> context;
  std::function<void()> raise;
  bool input = false;  // a user's input, not the program's event
};
using EventQueue = std::list<QueuedEvent>;

// An event of the queue being handled, and what it raised meanwhile: that
// goes to the front of the queue once it is done. A nested event loop the
// event runs (a modal dialog) is a turn of its own: what arises there queues
// as anywhere else.
struct Turn {
  int loopLevel;
  EventQueue raised;
};

// All of it only touched on the user-interface thread.
int waitDepth = 0;
int inputHolds = 0;  // EventHolds of input only
EventQueue queue;
std::vector<Turn> turns;
bool nextPosted = false;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

void RaiseNext();

void PostNext() {
  if (nextPosted || queue.empty()) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  nextPosted = true;
  QMetaObject::invokeMethod(app, &RaiseNext, Qt::QueuedConnection);
}

void RaiseNext() {
  nextPosted = false;
  if (waitDepth > 0 || queue.empty()) return;         // a wait goes on with the queue when it ends
  if (inputHolds > 0 && queue.front().input) return;  // so does the hold of input
  QueuedEvent next = std::move(queue.front());
  queue.pop_front();
  PostNext();  // a modal loop the event runs goes on with the rest
  if (next.context) RunInTurn(next.raise);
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
  if (--waitDepth == 0) PostNext();
  return finished;
}

void WakeResponsiveWait() {
  // Any posted event ends the loop's sleep; this one does nothing else.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [] {}, Qt::QueuedConnection);
}

EventHold::EventHold(Kind kind) : kind_(kind) { ++(kind_ == kInputOnly ? inputHolds : waitDepth); }

EventHold::~EventHold() {
  --(kind_ == kInputOnly ? inputHolds : waitDepth);
  PostNext();
}

bool WaitRuns() { return waitDepth > 0; }

bool EventsHeldBack() { return waitDepth > 0 || inputHolds > 0 || !queue.empty(); }

void RunInTurn(const std::function<void()>& work) {
  turns.push_back({LoopLevel(), {}});
  struct EndTurn {
    ~EndTurn() {
      queue.splice(queue.begin(), turns.back().raised);
      turns.pop_back();
      PostNext();
    }
  } endTurn;
  work();
}

void RaiseInTurn(QObject* context, std::function<void()> raise) {
  EventQueue& into = !turns.empty() && turns.back().loopLevel == LoopLevel() ? turns.back().raised : queue;
  into.push_back({context, std::move(raise)});
  PostNext();
}

void HoldBackInput(QObject* context, std::function<void()> deliver) {
  queue.push_back({context, std::move(deliver), true});
  PostNext();
}

bool HoldBackWhileWaiting(QObject* context, std::function<void()> raise) {
  if (!EventsHeldBack()) return false;
  RaiseInTurn(context, std::move(raise));
  return true;
}

}  // namespace platform
