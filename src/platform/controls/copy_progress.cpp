/*
 * Runs a file copy on a worker thread while the calling thread waits without freezing the window.
 * Until the join the two sides talk through atomics: the worker counts bytes and sets finished_,
 * the waiting side sets cancel_. The plain members complete_ and error_ are written by the worker
 * and read only after Result has joined it.
 */
#include "platform/controls/copy_progress.h"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "platform/controls/input_order.h"
#include "platform/controls/progress_wait.h"
#include "platform/core/base/background_work.h"
#include "platform/core/base/responsive_wait.h"
#include "platform/core/files/file_copy.h"

namespace platform {
namespace {

// The copy on a worker thread, joined on every way out of CopyProgress::Run.
class CopyWork : public BackgroundWork {
 public:
  explicit CopyWork(FileCopy& copy)
      : size_(copy.size()), thread_([this, file = &copy] {
          try {
            complete_ = file->CopyBytes(cancel_, copied_);
          } catch (...) {
            // An exception leaving the thread function would end the program, so it is kept for
            // Result to rethrow on the waiting thread.
            error_ = std::current_exception();
          }
          // Set before the wake, so the woken wait finds Finished() true.
          finished_.store(true);
          WakeResponsiveWait();
        }) {}
  ~CopyWork() override {
    cancel_.store(true);
    // Result may have joined already; destroying a thread still joinable would call
    // std::terminate.
    if (thread_.joinable()) thread_.join();
  }
  CopyWork(const CopyWork&) = delete;
  CopyWork& operator=(const CopyWork&) = delete;

  // Once finished: whether every byte was copied; rethrows its error.
  bool Result() {
    thread_.join();
    if (error_) std::rethrow_exception(error_);
    return complete_;
  }

  // ^BackgroundWork
  bool Finished() const override { return finished_.load(); }
  qint64 Done() const override { return copied_.load(std::memory_order_relaxed); }
  qint64 Total() const override { return size_; }
  void Cancel() override { cancel_.store(true); }

 private:
  // Taken before the thread starts, so Total never touches the copy while the worker uses it.
  const qint64 size_;
  std::atomic<bool> cancel_{false};
  std::atomic<qint64> copied_{0};
  std::atomic<bool> finished_{false};
  bool complete_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace

CopyProgress::CopyProgress(QString name, QWidget* owner, int showAfterMs)
    : name_(std::move(name)), owner_(owner), showAfterMs_(showAfterMs) {
  KeepInputInOrder();
}

CopyProgress::~CopyProgress() = default;

bool CopyProgress::Run(FileCopy& copy) {
  CopyWork work(copy);
  const bool answered = WaitWithProgress(work, {QStringLiteral("コピー"), name_, {}}, owner_, showAfterMs_,
                                         QStringLiteral("CopyProgress"));
  if (!answered) WaitResponsively([&] { return work.Finished(); }, -1);  // it stops at its next piece
  // Asked even after a cancel, so a failed copy still throws. If the last byte was copied before
  // the cancel took effect, complete is true and Run still returns false.
  const bool complete = work.Result();
  return answered && complete;
}

}  // namespace platform
