#include "platform/controls/mount_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>

#include "platform/core/base/responsive_wait.h"

namespace platform {

MountWatcher::MountWatcher(const QString& path)
    : fd_(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  // An exception notifier polls for POLLPRI. A change during a wait (a long
  // folder read, a copy) is told once the wait is over, in its turn.
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    if (!HoldBackWhileWaiting(this, [this] { emit Change(); })) emit Change();
  });
}

MountWatcher::~MountWatcher() {
  delete notifier_;
  if (fd_ >= 0) close(fd_);
}

QList<Mount> MountWatcher::Mounts() const {
  if (fd_ < 0) return {};
  QByteArray text;
  char buffer[16384];
  if (lseek(fd_, 0, SEEK_SET) != 0) return {};
  for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return ParseMountInfo(text);
}

}  // namespace platform
