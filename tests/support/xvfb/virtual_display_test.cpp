#include "support/xvfb/virtual_display.h"

#include <gtest/gtest.h>

// Xlib's macros clash with Qt's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The display's state outlives a client that connects, leaves a mark and
// goes, being the last one: the next client connects and finds the mark. A
// server that resets when its last client leaves drops a client that is
// still connecting then, which is how a program started beside a short
// xdotool call could not connect to its display at all; it also clears the
// mark.
TEST(VirtualDisplay, KeepsItsStateAndItsConnectionsWhenTheLastClientLeaves) {
  const testing_support::VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  const QByteArray name = display.name().toLatin1();
  const char kMark[] = "kept";

  ::Display* first = XOpenDisplay(name.constData());
  ASSERT_NE(first, nullptr);
  const Atom mark = XInternAtom(first, "QUORVIN_TEST_MARK", False);
  XChangeProperty(first, DefaultRootWindow(first), mark, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kMark), static_cast<int>(sizeof kMark - 1));
  XSync(first, False);
  XCloseDisplay(first);

  ::Display* next = XOpenDisplay(name.constData());
  ASSERT_NE(next, nullptr) << "the server dropped a client that connected as the last one left";
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got =
      XGetWindowProperty(next, DefaultRootWindow(next), XInternAtom(next, "QUORVIN_TEST_MARK", False), 0, 16,
                         False, XA_STRING, &type, &format, &items, &after, &data);
  const std::string value = data ? std::string(reinterpret_cast<const char*>(data), items) : std::string();
  if (data) XFree(data);
  XCloseDisplay(next);
  ASSERT_EQ(got, Success);
  EXPECT_EQ(value, kMark) << "the server reset when its last client left";
}

}  // namespace
