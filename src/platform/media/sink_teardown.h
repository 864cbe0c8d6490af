#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/gst_ptr.h"

namespace platform {

// Takes the video sinks of closed files the last step down, from READY to
// NULL, on threads of their own. X video sinks need up to 50 ms for it: they
// join the thread that watches their window, which sleeps 50 ms between
// looks. The user waits for that at every "Close" otherwise, though nothing
// of the file is shown or played any more once the sink is in READY.
//
// Owned and called on the user-interface thread. At most kMaxPending sinks
// go down at once; another one waits for the oldest first. The destructor
// waits for all of them, so no GStreamer work outlives the owner.
class SinkTeardown {
 public:
  SinkTeardown() = default;
  ~SinkTeardown();
  SinkTeardown(const SinkTeardown&) = delete;
  SinkTeardown& operator=(const SinkTeardown&) = delete;

  // Takes the sink (in READY, its state locked, so that its stopped
  // pipeline left it there) out of its bin, here, so that nothing it posts
  // reaches the pipeline's bus any more; then takes it to NULL and drops it
  // on a thread of its own.
  void Hand(GstElementPtr sink);

  // Waits until every sink handed over is down.
  void Finish();

  static constexpr std::size_t kMaxPending = 4;

 private:
  struct Pending {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinFinished();

  std::vector<Pending> pending_;
};

}  // namespace platform
