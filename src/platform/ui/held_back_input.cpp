#include "platform/ui/held_back_input.h"

#include <QCoreApplication>
#include <QWindow>

namespace platform {
namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

HeldBackInput::HeldBackInput(QWidget* answering) : answering_(answering) {
  QCoreApplication::instance()->installEventFilter(this);
}

HeldBackInput::~HeldBackInput() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (Held& h : held_)
    if (h.receiver) QCoreApplication::postEvent(h.receiver, h.event.release());
}

// Input reaches a window first (the toolkit's QWindow) and then, through it,
// a widget; both are asked, so input a test or the program sends straight to
// a widget waits too.
// A modal box opened meanwhile (a question) is answered as well.
bool HeldBackInput::Answers(QObject* receiver) const {
  if (auto* window = qobject_cast<QWindow*>(receiver))
    return window->modality() != Qt::NonModal || (answering_ && window == answering_->windowHandle());
  if (auto* widget = qobject_cast<QWidget*>(receiver))
    return widget->window()->isModal() || widget->window() == answering_;
  return true;  // not a window's input
}

bool HeldBackInput::eventFilter(QObject* receiver, QEvent* event) {
  if (!IsUserInput(event->type()) || Answers(receiver)) return false;
  held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
  return true;
}

}  // namespace platform
