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
// With takeInput, the window system's input is handled too: for a wait that
// shows a window of its own the user may answer (a progress window's Cancel).
// The input for every other window still waits its turn (KeepInputInOrder in
// platform/controls keeps it; the answering window is marked to take input
// at once).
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

// While it lives, the program is as inside a wait that has not ended:
// nothing queued is raised, and what arises (the program's held-back events,
// the user's input) queues. For a command whose wait is only a part of it (a
// copy that may still ask a question once its bytes are there), so that what
// the user did during the wait is handled after the whole command. A modal
// dialog opened meanwhile answers as ever.
//
// Of kind kInputOnly, it holds the user's input alone: the program's events
// go on being raised in their turn, up to the first input queued; that and
// what came after it wait until the hold goes. For the start, until the
// window is filled.
//
// Made and destroyed on the user-interface thread, nested freely.
class EventHold {
 public:
  enum Kind { kAllEvents, kInputOnly };
  explicit EventHold(Kind kind = kAllEvents);
  ~EventHold();
  EventHold(const EventHold&) = delete;
  EventHold& operator=(const EventHold&) = delete;

 private:
  Kind kind_;
};

// True while a wait runs or an EventHold of all events lives.
bool WaitRuns();

// True while a wait runs, an EventHold lives or events are queued for their
// turn: what arises now has to queue behind them.
bool EventsHeldBack();

// Runs work now as a turn of its own: the events it raises come before what
// was queued already (as for a queued event; see RaiseInTurn).
void RunInTurn(const std::function<void()>& work);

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
