/*
 * Times how long a window takes to answer a ping, and separately can hold a display connection
 * open. Each measurement opens its own connection, listens on the root window before it sends,
 * then reads events until one carries its stamp or time runs out. A display that cannot be opened
 * also gives -1.
 */
#include "support/x_ping.h"

#include <poll.h>

#include <chrono>

// Xlib's macros clash with Qt's and gtest's names: it is kept to this file.
#include <X11/Xlib.h>

namespace testing_support {

double PingRoundTripMs(const QString& display, unsigned long window, int timeoutMs) {
  ::Display* d = XOpenDisplay(display.toLocal8Bit().constData());
  if (!d) return -1;
  const Window root = DefaultRootWindow(d);
  // The answer goes to the root window for StructureNotify (and SubstructureRedirect, a
  // window manager's selection).
  XSelectInput(d, root, StructureNotifyMask);
  XSync(d, False);
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  static long stamp = 1000;
  // The first call sends 1001 and the next 1002, so a late answer to an earlier ping does not
  // match.
  const long sent = ++stamp;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = sent;
  event.xclient.data.l[2] = static_cast<long>(window);
  const auto start = std::chrono::steady_clock::now();
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);

  double result = -1;
  for (;;) {
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > timeoutMs) break;
    // Emptied before the poll below, which sees only the socket and not events Xlib has already
    // queued.
    while (XPending(d) > 0) {
      XEvent answer{};
      XNextEvent(d, &answer);
      if (answer.type == ClientMessage && answer.xclient.window == root &&
          static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == sent)
        result = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (result >= 0) break;
    // Waits of at most 5 ms bring the loop back to the timeout check; arriving data ends one
    // early.
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    ::poll(&fd, 1, 5);
  }
  XCloseDisplay(d);
  return result;
}

DisplayConnection::DisplayConnection(const QString& display)
    : display_(XOpenDisplay(display.toLocal8Bit().constData())) {}

DisplayConnection::~DisplayConnection() {
  // Null after a failed open, which XCloseDisplay must not be given.
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
}

}  // namespace testing_support
