#pragma once

class QWidget;

namespace platform {

// Makes the user's input wait its turn behind the program's events (see
// RaiseInTurn in responsive_wait.h): while a wait runs or events are queued,
// every mouse, wheel, key and touch input the window system brings to one of
// the program's windows is kept, and handled in arrival order once the events
// before it are done, against the state they leave. So a click on a button
// that the Click of a list clicked just before enables finds it enabled, also
// when both clicks arrive while "Open" waits for a media file.
//
// Input kept for a window that a modal dialog blocks by the time its turn
// comes is dropped, as the window system drops it for a blocked window. A key
// that is a shortcut triggers its shortcut in its turn.
//
// Input for the modal dialog that runs, and for a window marked with
// DeliverInputAtOnce, is never kept: nothing queued is meant for it, and a
// window that has to answer while a command waits (a progress window's
// "ｷｬﾝｾﾙ") can answer.
//
// Idempotent; needs the application object. Controls that raise events in
// turn call it; so does every form.
void KeepInputInOrder();

// Marks a top-level widget whose input is delivered at once, also while a
// wait runs or events are queued.
void DeliverInputAtOnce(QWidget* window);

}  // namespace platform
