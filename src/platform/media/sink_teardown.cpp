/*
 * Unhooks a sink from its bin on the caller's thread, then has a worker set it to NULL and release
 * it; pending_ holds the workers in start order, so its front is the oldest.
 */
#include "platform/media/sink_teardown.h"

#include <algorithm>
#include <utility>

namespace platform {

SinkTeardown::~SinkTeardown() { Finish(); }

void SinkTeardown::Hand(GstElementPtr sink) {
  if (const auto parent = GstObjectPtr<GstObject>::Adopt(gst_object_get_parent(GST_OBJECT(sink.get()))))
    gst_bin_remove(GST_BIN(parent.get()), sink.get());
  JoinFinished();
  if (pending_.size() >= kMaxPending) {
    pending_.front().thread.join();
    pending_.erase(pending_.begin());
  }
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([sink = std::move(sink), done]() mutable {
    gst_element_set_state(sink.get(), GST_STATE_NULL);
    sink.reset();
    *done = true;
  });
  pending_.push_back({std::move(thread), std::move(done)});
}

void SinkTeardown::Finish() {
  for (Pending& p : pending_) p.thread.join();
  pending_.clear();
}

void SinkTeardown::JoinFinished() {
  // A std::thread destroyed while still joinable ends the process, so a worker is joined before
  // its entry goes; done keeps that join short.
  const auto finished = [](Pending& p) {
    if (!*p.done) return false;
    p.thread.join();
    return true;
  };
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), finished), pending_.end());
}

}  // namespace platform
