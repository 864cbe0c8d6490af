#pragma once

#include <QObject>
#include <functional>
#include <utility>

#include "platform/controls/input_order.h"
#include "platform/core/responsive_wait.h"

namespace platform {

// Raises a control's event for a user's action once the toolkit has finished
// handling that action, so a handler that re-reads the control never pulls
// its model from under the view that is still busy with the click or key.
// Several changes within one action raise one event; an event raised from
// code in between takes the pending one's place. The event takes its turn
// (RaiseInTurn): after what was queued before it, before the input that
// arrives after the action, and after a wait for a media file that runs.
class UserEvent {
 public:
  UserEvent(QObject* owner, std::function<void()> raise) : owner_(owner), raise_(std::move(raise)) {
    KeepInputInOrder();
  }

  void Post() {
    if (pending_) return;
    pending_ = true;
    RaiseInTurn(owner_, [this] { RaisePending(); });
  }
  void Cancel() { pending_ = false; }

 private:
  void RaisePending() {
    if (!pending_) return;
    pending_ = false;
    raise_();
  }

  QObject* owner_;  // owns this object; queued calls die with it
  std::function<void()> raise_;
  bool pending_ = false;
};

}  // namespace platform
