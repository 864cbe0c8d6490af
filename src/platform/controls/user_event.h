#pragma once

#include <QObject>
#include <functional>
#include <utility>

#include "platform/core/responsive_wait.h"

namespace platform {

// Raises a control's event for a user's action once the toolkit has finished
// handling that action, so a handler that re-reads the control never pulls
// its model from under the view that is still busy with the click or key.
// Several actions before the event loop comes round raise one event; an event
// raised from code in between takes the pending one's place. While a command
// waits for a media file, the event is raised after that wait.
class UserEvent {
 public:
  UserEvent(QObject* owner, std::function<void()> raise) : owner_(owner), raise_(std::move(raise)) {}

  void Post() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        owner_, [this] { RaisePending(); }, Qt::QueuedConnection);
  }
  void Cancel() { pending_ = false; }

 private:
  void RaisePending() {
    if (!pending_ || HoldBackWhileWaiting(owner_, [this] { RaisePending(); })) return;
    pending_ = false;
    raise_();
  }

  QObject* owner_;  // owns this object; queued calls die with it
  std::function<void()> raise_;
  bool pending_ = false;
};

}  // namespace platform
