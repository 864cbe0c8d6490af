#include "platform/controls/first_exposure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace platform {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

void FirstExposure::Arrange(QWidget* window, std::function<void()> work) {
  new FirstExposure(window, std::move(work));
}

FirstExposure::FirstExposure(QWidget* window, std::function<void()> work)
    : QObject(window), window_(window), work_(std::move(work)) {
  window->winId();  // the platform window, to watch its exposure from the first
  handle_ = window->windowHandle();
  if (handle_) handle_->installEventFilter(this);
  QCoreApplication::instance()->installEventFilter(this);
  QTimer::singleShot(kFallbackMs, this, [this] { Run(); });
}

bool FirstExposure::eventFilter(QObject* watched, QEvent* event) {
  if (done_) return false;
  if (event->type() == QEvent::Expose && watched == handle_) {
    // Let the window draw itself first, then work while it shows. The event
    // is delivered here, so it must not be delivered again.
    watched->event(event);
    if (static_cast<QWindow*>(watched)->isExposed()) Run();
    return true;
  }
  if (IsInput(event->type()) && window_) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    const auto* windowHandle = qobject_cast<QWindow*>(watched);
    if ((widget && widget->window() == window_) || (windowHandle && windowHandle == handle_)) {
      held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
      return true;
    }
  }
  return false;
}

void FirstExposure::Run() {
  if (done_) return;
  done_ = true;
  QCoreApplication::instance()->removeEventFilter(this);
  if (handle_) handle_->removeEventFilter(this);
  std::function<void()> work = std::move(work_);
  auto held = std::move(held_);
  deleteLater();
  work();
  for (auto& [receiver, event] : held)
    if (receiver) QCoreApplication::postEvent(receiver, event.release());
}

}  // namespace platform
