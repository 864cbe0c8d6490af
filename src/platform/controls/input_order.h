#pragma once

class QWidget;
class QWindow;

namespace platform {

// Makes the user's input wait its turn behind the program's events (see
// RaiseInTurn in responsive_wait.h): while a wait runs or events are queued,
// every mouse, wheel, key and touch input the window system brings to one of
// the program's windows is kept, and handled in arrival order once the events
// before it are done, against the state they leave. So a click on a button
// that the Click of a list clicked just before enables finds it enabled, also
// when both clicks arrive while "Open" waits for a media file.
//
// Mouse buttons, moves and keys are handed to the toolkit again in their turn
// through the door the window system uses, so they act as if they came then:
// a press and its release make a click, two quick presses a double click, a
// key that is a shortcut or a menu's accelerator triggers it. Wheel turns are
// made anew in their turn.
//
// Input kept for a window that a modal dialog blocks by the time its turn
// comes is dropped, as the window system drops it for a blocked window.
//
// Input for the modal dialog that runs, and for a window marked with
// DeliverInputAtOnce, is never kept: nothing queued is meant for it, and a
// window that has to answer while a command waits (a progress window's
// "ｷｬﾝｾﾙ") can answer.
//
// Idempotent; needs the application object. Controls that raise events in
// turn call it; so does every form.
void KeepInputInOrder();

// Whether a modal dialog that runs now keeps the window system's input from
// window (not from the dialog itself or a popup of it).
bool InputBlockedByModal(QWindow* window);

// Marks a top-level widget whose input is delivered at once, also while a
// wait runs or events are queued.
void DeliverInputAtOnce(QWidget* window);

}  // namespace platform
