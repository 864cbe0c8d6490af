#include "support/x_close.h"

// Xlib's macros clash with Qt's and gtest's names: it is kept to this file.
#include <X11/Xlib.h>

namespace testing_support {

bool CloseByFrame(const QString& display, unsigned long window) {
  ::Display* d = XOpenDisplay(display.toLocal8Bit().constData());
  if (!d) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
  XCloseDisplay(d);
  return sent != 0;
}

}  // namespace testing_support
