#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Waits on the user-interface thread for work that other threads do (a media
// file prerolling, a long copy), while the event loop goes on painting and
// answering the window manager. What the user does meanwhile waits its turn:
// input stays queued, and the program's own events that would otherwise run
// from the loop (a list's Click, a timer's Tick, a close request) hold
// themselves back with HoldBackWhileWaiting and are raised, in their order,
// once the wait is over.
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

// Events in turn. Everything below runs on the user-interface thread.
//
// The program's events and the user's input are handled one at a time, from
// the event loop, in the order they arose: an event raised for an action (the
// Click of a list after the press that changed it) comes before the input that
// arrived after that action, and each input is handled against the state the
// events before it leave. A wait keeps the turn: nothing queued is raised
// while one runs; the queue goes on from the event loop after it.

// True while a wait runs or events are queued for their turn: what arises now
// has to queue behind them.
bool EventsHeldBack();

// Queues raise, an event the program raises for something that has just
// happened, and returns at once: it is raised from the event loop, in the
// context of context (not at all when context is gone by then), after the
// events queued before it. Raised while a queued event or input is handled,
// it comes straight after that one, before what was queued later.
void RaiseInTurn(QObject* context, std::function<void()> raise);

// Queues deliver, a user's input that has to wait, at the end of the queue.
void HoldBackInput(QObject* context, std::function<void()> deliver);

// While a wait runs or events are queued (EventsHeldBack), queues raise as
// RaiseInTurn does and returns true. Returns false otherwise: then the caller
// raises its event itself.
bool HoldBackWhileWaiting(QObject* context, std::function<void()> raise);

}  // namespace platform
