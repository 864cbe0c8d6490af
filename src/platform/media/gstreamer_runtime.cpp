#include "platform/media/gstreamer_runtime.h"

#include <gst/gst.h>

namespace platform {

bool EnsureGstreamer() {
  // A function-local static is initialised exactly once, also across threads.
  static const bool ok = gst_init_check(nullptr, nullptr, nullptr);
  return ok;
}

}  // namespace platform
