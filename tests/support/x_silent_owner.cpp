/*
 * Claims the CLIPBOARD selection for a window and keeps the connection open, so the claim lasts
 * until another client takes it or the object goes.
 */
#include "support/x_silent_owner.h"

#include <X11/Xlib.h>

namespace testing_support {

SilentClipboardOwner::SilentClipboardOwner(const QString& display)
    : x_(XOpenDisplay(display.toLocal8Bit().constData())) {
  if (!x_) return;
  // A selection is owned through a window; this one is never mapped.
  const Window window = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(x_, XInternAtom(x_, "CLIPBOARD", False), window, CurrentTime);
  XSync(x_, False);  // its events are never read: requests go unanswered
}

SilentClipboardOwner::~SilentClipboardOwner() {
  if (x_) XCloseDisplay(x_);
}

}  // namespace testing_support
