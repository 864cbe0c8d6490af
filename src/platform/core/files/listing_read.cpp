/*
 * Reads a folder on a detached thread while the caller waits, first blocked for a short time and
 * then in the interface's own wait function. ReadListingWaiting and the thread share one
 * ListingRead: Run leaves its listing or its error there under the mutex, and Take hands it to the
 * waiter. Progress and the stop request pass through atomics instead, so they need no lock during
 * the read.
 */
#include "platform/core/files/listing_read.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/base/responsive_wait.h"

namespace platform {
namespace {

// One read, shared by its thread and its waiter: whichever lets go last
// frees it.
class ListingRead : public BackgroundWork {
 public:
  ListingRead(QString hostDir, bool withHidden) : hostDir_(std::move(hostDir)), withHidden_(withHidden) {}

  void Run() {
    std::optional<HostListing> listing;
    std::exception_ptr error;
    // An exception leaving a thread's function would end the process, so it is kept here and
    // thrown again by Take on the waiter's thread.
    try {
      listing = ReadHostListing(hostDir_, withHidden_, progress_);
    } catch (...) {
      error = std::current_exception();
    }
    {
      // The result and finished_ change under one lock, so whoever sees finished_ true also finds
      // the listing or the error in place.
      const std::lock_guard lock(mutex_);
      listing_ = std::move(listing);
      error_ = error;
      finished_ = true;
    }
    finishedChanged_.notify_all();
    WakeResponsiveWait();
  }

  bool WaitFor(int ms) {
    std::unique_lock lock(mutex_);
    // The predicate covers a read that ended before the wait began, as well as spurious wakeups.
    return finishedChanged_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_; });
  }

  // Once finished: the listing, none when it was stopped; rethrows its error.
  std::optional<HostListing> Take() {
    const std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    return std::move(listing_);
  }

  // ^BackgroundWork
  bool Finished() const override {
    const std::lock_guard lock(mutex_);
    return finished_;
  }
  qint64 Done() const override { return progress_.entries.load(std::memory_order_relaxed); }
  qint64 Total() const override { return -1; }
  void Cancel() override { progress_.stop.store(true); }

 private:
  const QString hostDir_;
  const bool withHidden_;
  ListingProgress progress_;
  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
  std::optional<HostListing> listing_;
  std::exception_ptr error_;
};

}  // namespace

std::optional<HostListing> ReadListingWaiting(const QString& hostDir, bool withHidden, int inPlaceMs,
                                              const SlowReadWait& wait) {
  auto read = std::make_shared<ListingRead>(hostDir, withHidden);
  // The lambda's own shared_ptr keeps the read alive when this function returns before the thread
  // ends.
  std::thread([read] { read->Run(); }).detach();
  if (!read->WaitFor(inPlaceMs)) {
    wait(*read, hostDir);
    // A wait that returns with the read unfinished means cancelled. Setting the stop flag again
    // does no harm, and the thread sees it at its next entry.
    if (!read->Finished()) {
      read->Cancel();
      return std::nullopt;
    }
  }
  return read->Take();
}

}  // namespace platform
