#include "platform/core/mount_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>

namespace platform {

MountWatcher::MountWatcher(const QString& mountInfo, QObject* parent) : QObject(parent) {
  fd_ = ::open(QFile::encodeName(mountInfo).constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  // The kernel clears the mark when it reports it to a poll, so each change
  // is reported once; the table itself is read afresh by whoever listens.
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
  connect(notifier_, &QSocketNotifier::activated, this, &MountWatcher::Changed);
}

MountWatcher::~MountWatcher() {
  delete notifier_;  // before its descriptor is closed
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
