#include "platform/controls/disk_watcher.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "platform/core/base/responsive_wait.h"
#include "platform/core/files/host_file.h"

namespace platform {

DiskWatcher::DiskWatcher(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Not under a modal dialog, whose command works on the lists as they
    // were when it asked, nor during a wait (a long folder read, a copy):
    // the change waits until they are over.
    if (QApplication::activeModalWidget() != nullptr || EventsHeldBack()) return timer_.start(kMinIntervalMs);
    sinceChange_.start();
    emit Change();
  });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatcher::Changed);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::Changed);
}

void DiskWatcher::Watch(const QStringList& hostDirs, const QString& hostFile) {
  dirs_.clear();
  dirStamps_.clear();
  for (const QString& dir : hostDirs) {
    if (dir.isEmpty() || dirs_.contains(dir)) continue;
    dirs_.append(dir);
    dirStamps_.append(StampOf(dir));
  }
  file_ = hostFile;
  fileStamp_ = StampOf(hostFile);
  // Only the paths that differ: a watch kept is not lost for the time between.
  const QStringList wanted = Wanted();
  const QStringList watched = watcher_.files() + watcher_.directories();
  QStringList gone, added;
  for (const QString& path : watched)
    if (!wanted.contains(path)) gone.append(path);
  for (const QString& path : wanted)
    if (!watched.contains(path)) added.append(path);
  if (!gone.isEmpty()) watcher_.removePaths(gone);
  if (!added.isEmpty()) watcher_.addPaths(added);  // what cannot be watched is left out
}

// The directories, their parents (a directory's own watch does not report
// its rename), and the file.
QStringList DiskWatcher::Wanted() const {
  QStringList wanted = dirs_;
  for (const QString& dir : dirs_) {
    const QString parent = QFileInfo(dir).path();
    if (parent != dir && !wanted.contains(parent)) wanted.append(parent);
  }
  if (!file_.isEmpty() && !wanted.contains(file_)) wanted.append(file_);
  return wanted;
}

bool DiskWatcher::FileChanged() const { return !(StampOf(file_) == fileStamp_); }

void DiskWatcher::Settle() {
  timer_.stop();
  sinceChange_.start();
}

void DiskWatcher::Changed(const QString& path) {
  // A path removed from the disk leaves the watcher; one made again (a file
  // written by a rename over it, a folder made anew) is watched again.
  const QStringList watched = watcher_.files() + watcher_.directories();
  QStringList lost;
  for (const QString& wanted : Wanted())
    if (!watched.contains(wanted)) lost.append(wanted);
  if (!lost.isEmpty()) watcher_.addPaths(lost);
  // In a parent, only what becomes of the directory below it counts.
  if (!dirs_.contains(path) && path != file_) {
    bool moved = false;
    for (qsizetype i = 0; i < dirs_.size(); ++i)
      moved = moved || (QFileInfo(dirs_[i]).path() == path && !(StampOf(dirs_[i]).SameEntry(dirStamps_[i])));
    if (!moved) return;
  }
  if (timer_.isActive()) return;
  int wait = kSettleMs;
  if (sinceChange_.isValid())
    wait = std::max<int>(wait, kMinIntervalMs - static_cast<int>(sinceChange_.elapsed()));
  timer_.start(wait);
}

DiskWatcher::FileStamp DiskWatcher::StampOf(const QString& hostFile) {
  const std::optional<struct stat> found = hostFile.isEmpty() ? std::nullopt : HostStat(hostFile);
  if (!found) return {};
  const struct stat& st = *found;
  const auto ns = [](const timespec& t) { return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return {true,
          static_cast<qint64>(st.st_dev),
          static_cast<qint64>(st.st_ino),
          static_cast<qint64>(st.st_size),
          ns(st.st_mtim),
          ns(st.st_ctim)};
}

}  // namespace platform
