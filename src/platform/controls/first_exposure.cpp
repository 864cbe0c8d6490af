#include "platform/controls/first_exposure.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/controls/input_order.h"

namespace platform {

void FirstExposure::Arrange(QWidget* window, std::function<void()> work) {
  new FirstExposure(window, std::move(work));
}

FirstExposure::FirstExposure(QWidget* window, std::function<void()> work)
    : QObject(window), work_(std::move(work)), hold_(std::make_unique<EventHold>(EventHold::kInputOnly)) {
  KeepInputInOrder();
  window->winId();  // the platform window, to watch its exposure from the first
  handle_ = window->windowHandle();
  if (handle_) handle_->installEventFilter(this);
  QTimer::singleShot(kFallbackMs, this, [this] { Run(); });
}

FirstExposure::~FirstExposure() = default;

bool FirstExposure::eventFilter(QObject* watched, QEvent* event) {
  if (!hold_ || event->type() != QEvent::Expose || watched != handle_) return false;
  // Let the window draw itself first, then work while it shows. The event
  // is delivered here, so it must not be delivered again.
  watched->event(event);
  if (static_cast<QWindow*>(watched)->isExposed()) Run();
  return true;
}

void FirstExposure::Run() {
  if (!hold_) return;
  if (handle_) handle_->removeEventFilter(this);
  std::function<void()> work = std::move(work_);
  std::unique_ptr<EventHold> hold = std::move(hold_);
  deleteLater();
  RunInTurn(work);  // what it raises comes before the input held meanwhile
}

}  // namespace platform
