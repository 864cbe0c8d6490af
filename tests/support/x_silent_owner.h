#pragma once

#include <QString>

struct _XDisplay;

namespace testing_support {

// An X client that takes the display's clipboard and never answers a request
// for it, as a program that hangs would. Kept apart from Xlib's macros.
class SilentClipboardOwner {
 public:
  explicit SilentClipboardOwner(const QString& display);
  ~SilentClipboardOwner();
  SilentClipboardOwner(const SilentClipboardOwner&) = delete;
  SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;
  bool ok() const { return x_ != nullptr; }

 private:
  _XDisplay* x_;
};

}  // namespace testing_support
