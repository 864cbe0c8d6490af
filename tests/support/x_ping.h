#pragma once

#include <QString>

namespace testing_support {

// Sends the window the window manager's _NET_WM_PING and waits for its
// answer to the root window, as a window manager does to see whether a
// program still answers; returns the round trip in milliseconds, or -1 when
// no answer came within timeoutMs.
double PingRoundTripMs(const QString& display, unsigned long window, int timeoutMs);

// One connection to the display, open while the object lives: Xvfb resets
// itself, refusing new clients for a moment, when its last client goes, as a
// killed program does.
class DisplayConnection {
 public:
  explicit DisplayConnection(const QString& display);
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

 private:
  void* display_;
};

}  // namespace testing_support
