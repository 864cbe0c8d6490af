#include "platform/picture/picture_loader.h"

#include <exception>

#include "platform/picture/picture_file.h"

namespace platform {

PictureLoader::PictureLoader() { pool_.setMaxThreadCount(1); }

PictureLoader::~PictureLoader() {
  Cancel();
  pool_.clear();
  pool_.waitForDone();  // no result is sent to the loader after this
}

void PictureLoader::Cancel() {
  if (cancelled_) cancelled_->store(true);
  cancelled_.reset();
}

void PictureLoader::Load(const QString& hostPath, QSize bound, Done done) {
  Cancel();
  pool_.clear();  // a request not begun is dropped at once
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  cancelled_ = cancelled;
  pool_.start([this, hostPath, bound, cancelled, done = std::move(done)] {
    if (cancelled->load()) return;
    std::optional<Picture> picture;
    try {
      picture = LoadPictureFile(hostPath, bound, cancelled.get());
    } catch (const std::exception&) {  // Error 481, or memory a decoder could not get
    }
    QMetaObject::invokeMethod(this, [this, cancelled, done, picture = std::move(picture)] {
      if (cancelled->load()) return;
      cancelled_.reset();
      done(picture);
    });
  });
}

}  // namespace platform
