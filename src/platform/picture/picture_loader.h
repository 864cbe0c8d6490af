#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/picture/picture.h"
#include "platform/picture/picture_cache.h"

namespace platform {

// Loads picture files (LoadPictureFile) on a worker thread of its own, one at
// a time: the file asked for (Load), and, while none is asked for, the files
// to decode ahead (DecodeAhead), whose pictures go into the cache. A result
// comes back on the thread that owns the loader, through the callback given
// with Load, unless the request was cancelled (or the loader destroyed)
// before: a cancelled decode also stops reading, so it ends early. A Load
// cancels the Load before it, and a decode ahead under way unless it is of the
// same file, which the Load then takes over.
class PictureLoader : public QObject {
 public:
  // The picture, or nothing when the file holds none that decodes.
  using Done = std::function<void(std::optional<Picture>)>;

  // A 12-megapixel bitmap takes 48 MB; a picture reduced to a screen, 8 MB.
  static constexpr qint64 kCacheBytes = qint64{192} * 1024 * 1024;

  PictureLoader();
  ~PictureLoader() override;

  void Load(const QString& hostPath, QSize bound, Done done);
  void Cancel();  // the Load under way; decoding ahead goes on
  bool Busy() const { return running_ && running_->done; }

  // Replaces the files to decode ahead; those in the cache already are skipped.
  void DecodeAhead(const QStringList& hostPaths, QSize bound);
  // Stops decoding ahead and empties the cache.
  void DropDecoded();
  PictureCache& cache() { return cache_; }

 private:
  struct Job {
    QString hostPath;
    QSize bound;
    std::shared_ptr<std::atomic<bool>> cancelled;
    Done done;  // empty while decoding ahead
  };
  void start(Job job);
  void finished(const std::shared_ptr<std::atomic<bool>>& cancelled, FileStamp stamp,
                std::optional<Picture> picture);
  void startAhead();
  void cancelRunning();

  QThreadPool pool_;
  PictureCache cache_{kCacheBytes};
  std::optional<Job> running_;  // the job whose result is awaited
  std::deque<QString> ahead_;   // files to decode ahead, in order
  QSize aheadBound_;
};

}  // namespace platform
