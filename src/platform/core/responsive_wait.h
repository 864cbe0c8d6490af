#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Waits on the user-interface thread for work that other threads do (a media
// file prerolling), while the event loop goes on painting and answering the
// window manager. What the user does meanwhile waits its turn: input stays
// queued, and the program's own events that would otherwise run from the loop
// (a list's Click, a timer's Tick, a close request) hold themselves back with
// HoldBackWhileWaiting and are raised, in their order, once the wait is over.
//
// Returns true as soon as done() is true; false when it is still false after
// timeoutMs (a negative timeout waits for as long as it takes). done() is
// checked again after every round of events; WakeResponsiveWait starts one.
//
// With takeInput, user input is handled too: for a wait that shows a window
// of its own the user may answer (a progress window's Cancel). The caller
// then holds back the input for every other window itself (HeldBackInput in
// platform/ui does).
bool WaitResponsively(const std::function<bool()>& done, int timeoutMs, bool takeInput = false);

// Makes a waiting WaitResponsively check done() again. Any thread may call it.
void WakeResponsiveWait();

// While a wait runs, keeps raise to be called from the event loop, in the
// context of context, once the wait is over (not at all when context is
// gone by then), and returns true. Returns false when no wait runs: then the
// caller raises its event itself.
bool HoldBackWhileWaiting(QObject* context, std::function<void()> raise);

}  // namespace platform
