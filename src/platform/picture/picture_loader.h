#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/picture/picture.h"

namespace platform {

// Loads picture files (LoadPictureFile) on a worker thread of its own, one at
// a time. Each result comes back on the thread that owns the loader, through
// the callback given with the request, unless the request was cancelled (or
// the loader destroyed) before: a cancelled decode also stops reading, so it
// ends early. A new Load cancels the one before.
class PictureLoader : public QObject {
 public:
  // The picture, or nothing when the file holds none that decodes.
  using Done = std::function<void(std::optional<Picture>)>;

  PictureLoader();
  ~PictureLoader() override;

  void Load(const QString& hostPath, QSize bound, Done done);
  void Cancel();
  bool Busy() const { return static_cast<bool>(cancelled_); }

 private:
  QThreadPool pool_;
  std::shared_ptr<std::atomic<bool>> cancelled_;  // the request under way, null when none
};

}  // namespace platform
