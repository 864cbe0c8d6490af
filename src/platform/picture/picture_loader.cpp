/*
 * Runs one decode at a time on a worker thread and brings its result back to the thread that owns
 * the loader. The worker touches only its copies of the job's data and the shared cancel flag;
 * running_, ahead_ and the cache belong to the owner's thread and need no lock. Each finished job
 * starts the next file to decode ahead, so the queue keeps itself going until it is empty or a
 * Load clears it.
 */
#include "platform/picture/picture_loader.h"

#include <exception>

#include "platform/picture/picture_file.h"

namespace platform {

PictureLoader::PictureLoader() { pool_.setMaxThreadCount(1); }

PictureLoader::~PictureLoader() {
  ahead_.clear();
  cancelRunning();
  pool_.clear();
  // The worker's task uses this object to post its result, so the destructor must outwait it; the
  // flag set above keeps the wait short.
  pool_.waitForDone();  // no result is sent to the loader after this
}

void PictureLoader::cancelRunning() {
  // The worker may still be reading, so it is only told to stop; forgetting the job here makes
  // finished() ignore whatever it still sends.
  if (running_) running_->cancelled->store(true);
  running_.reset();
}

void PictureLoader::Cancel() {
  if (Busy()) cancelRunning();
  startAhead();
}

void PictureLoader::Load(const QString& hostPath, QSize bound, Done done) {
  ahead_.clear();
  // Only a decode ahead, which has no callback, is taken over. A Load of the same file under way
  // is cancelled and begun again.
  if (running_ && !running_->done && running_->hostPath == hostPath && running_->bound == bound) {
    running_->done = std::move(done);  // decoded ahead already: its result is the one asked for
    return;
  }
  cancelRunning();
  start({hostPath, bound, std::make_shared<std::atomic<bool>>(false), std::move(done)});
}

void PictureLoader::DecodeAhead(const QStringList& hostPaths, QSize bound) {
  ahead_.assign(hostPaths.begin(), hostPaths.end());
  aheadBound_ = bound;
  if (running_ && !running_->done &&
      (running_->bound != bound ||
       std::find(ahead_.begin(), ahead_.end(), running_->hostPath) == ahead_.end()))
    cancelRunning();  // a file no longer ahead
  // When a job is still running, finished() starts the queue instead.
  if (!running_) startAhead();
}

void PictureLoader::DropDecoded() {
  ahead_.clear();
  if (running_ && !running_->done) cancelRunning();
  cache_.Clear();
}

void PictureLoader::startAhead() {
  // Passes over cached files and stops once start() has set running_, so at most one job begins.
  while (!running_ && !ahead_.empty()) {
    const QString hostPath = ahead_.front();
    ahead_.pop_front();
    if (!cache_.Contains(hostPath, aheadBound_))
      start({hostPath, aheadBound_, std::make_shared<std::atomic<bool>>(false), Done()});
  }
}

void PictureLoader::start(Job job) {
  pool_.clear();  // a job not begun is dropped at once
  pool_.start([this, hostPath = job.hostPath, bound = job.bound, cancelled = job.cancelled] {
    if (cancelled->load()) return;
    const FileStamp stamp = FileStamp::Of(hostPath);  // before reading: a change meanwhile decodes again
    std::optional<Picture> picture;
    try {
      picture = LoadPictureFile(hostPath, bound, cancelled.get());
    } catch (const std::exception&) {  // Error 481, or memory a decoder could not get
    }
    // Called from the worker, this queues the call to the loader's own thread, whose event loop
    // must run for results to arrive.
    QMetaObject::invokeMethod(this, [this, cancelled, stamp, picture = std::move(picture)] {
      finished(cancelled, stamp, picture);
    });
  });
  running_ = std::move(job);
}

void PictureLoader::finished(const std::shared_ptr<std::atomic<bool>>& cancelled, FileStamp stamp,
                             std::optional<Picture> picture) {
  // Each job has a flag of its own, so comparing the pointers tells a late result of an earlier
  // job from the awaited one, even for the same file.
  if (cancelled->load() || !running_ || running_->cancelled != cancelled) return;
  Job job = std::move(*running_);
  // Emptied before the callback, which may then call Load itself; startAhead below does nothing if
  // it did.
  running_.reset();
  // Must come before the callback, which takes the picture by move.
  if (picture) cache_.Insert(job.hostPath, job.bound, std::move(stamp), *picture);
  if (job.done) job.done(std::move(picture));
  startAhead();
}

}  // namespace platform
