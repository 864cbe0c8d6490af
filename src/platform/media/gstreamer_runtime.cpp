#include "platform/media/gstreamer_runtime.h"

#include <gst/gst.h>

#include <atomic>
#include <thread>

#include "platform/core/base/responsive_wait.h"
#include "platform/media/media_sinks.h"

namespace platform {

namespace {

class GstreamerStart {
 public:
  GstreamerStart()
      : thread_([this] {
          ok_ = gst_init_check(nullptr, nullptr, nullptr);
          if (ok_) MakeAudioSink();  // makes the once-per-process choice of the output
          finished_ = true;
          WakeResponsiveWait();
        }) {}
  ~GstreamerStart() { thread_.join(); }  // a process that ends meanwhile lets it finish

  bool finished() const { return finished_; }
  bool ok() const { return ok_; }  // once finished

 private:
  bool ok_ = false;
  std::atomic<bool> finished_ = false;
  std::thread thread_;
};

// A function-local static is made exactly once, also across threads.
const GstreamerStart& Started() {
  static const GstreamerStart start;
  return start;
}

}  // namespace

bool EnsureGstreamer() {
  const GstreamerStart& start = Started();
  if (!start.finished()) WaitResponsively([&start] { return start.finished(); }, -1);
  return start.ok();
}

}  // namespace platform
