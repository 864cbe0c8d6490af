#include "platform/controls/disk_watcher.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <algorithm>

namespace platform {

DiskWatcher::DiskWatcher(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Not under a modal dialog, whose command works on the lists as they
    // were when it asked: the change waits until the dialog has closed.
    if (QApplication::activeModalWidget() != nullptr) return timer_.start(kMinIntervalMs);
    sinceChange_.start();
    emit Change();
  });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatcher::Changed);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::Changed);
}

void DiskWatcher::Watch(const QStringList& hostDirs, const QString& hostFile) {
  QStringList dirs;
  for (const QString& dir : hostDirs)
    if (!dir.isEmpty() && !dirs.contains(dir)) dirs.append(dir);
  fileStamp_ = StampOf(hostFile);
  if (dirs == dirs_ && hostFile == file_) return;
  // Only the paths that differ: a watch kept is not lost for the time between.
  QStringList gone, added;
  for (const QString& dir : dirs_)
    if (!dirs.contains(dir)) gone.append(dir);
  for (const QString& dir : dirs)
    if (!dirs_.contains(dir)) added.append(dir);
  if (hostFile != file_) {
    if (!file_.isEmpty()) gone.append(file_);
    if (!hostFile.isEmpty()) added.append(hostFile);
  }
  if (!gone.isEmpty()) watcher_.removePaths(gone);
  if (!added.isEmpty()) watcher_.addPaths(added);  // what cannot be watched is left out
  dirs_ = dirs;
  file_ = hostFile;
}

bool DiskWatcher::FileChanged() const { return !(StampOf(file_) == fileStamp_); }

void DiskWatcher::Settle() {
  timer_.stop();
  sinceChange_.start();
}

void DiskWatcher::Changed() {
  // A path removed from the disk leaves the watcher; one made again (a file
  // written by a rename over it, a folder made anew) is watched again.
  const QStringList watched = watcher_.files() + watcher_.directories();
  QStringList lost;
  for (const QString& path : dirs_ + QStringList{file_})
    if (!path.isEmpty() && !watched.contains(path)) lost.append(path);
  if (!lost.isEmpty()) watcher_.addPaths(lost);
  if (timer_.isActive()) return;
  int wait = kSettleMs;
  if (sinceChange_.isValid())
    wait = std::max<int>(wait, kMinIntervalMs - static_cast<int>(sinceChange_.elapsed()));
  timer_.start(wait);
}

DiskWatcher::FileStamp DiskWatcher::StampOf(const QString& hostFile) {
  struct stat st {};
  if (hostFile.isEmpty() || stat(QFile::encodeName(hostFile).constData(), &st) != 0) return {};
  const auto ns = [](const timespec& t) { return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return {true,
          static_cast<qint64>(st.st_dev),
          static_cast<qint64>(st.st_ino),
          static_cast<qint64>(st.st_size),
          ns(st.st_mtim),
          ns(st.st_ctim)};
}

}  // namespace platform
