#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace platform {

// Follows a few host directories and one host file on the disk (inotify,
// through QFileSystemWatcher), and each directory's parent for the
// directory's own rename or removal, and raises Change once the disk has
// changed there: kSettleMs after the first change, and never sooner than
// kMinIntervalMs after the Change before, so that a burst of changes (an
// archive unpacking a hundred thousand files) costs one re-read per interval
// at most, while a single change shows well within a second.
//
// Watch replaces what is watched and forgets changes seen so far; the file's
// status is taken then, and FileChanged tells whether it differs now (its
// contents written, the file replaced or removed). A directory that cannot be
// watched (gone, no permission) is left out without a word: nothing changes
// there that the lists could show. While a modal dialog is open, Change waits
// until it has closed. User-interface thread only.
class DiskWatcher : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSettleMs = 100;
  static constexpr int kMinIntervalMs = 500;

  explicit DiskWatcher(QObject* parent = nullptr);

  void Watch(const QStringList& hostDirs, const QString& hostFile);
  bool FileChanged() const;
  // Whether a change is waiting to be raised.
  bool Pending() const { return timer_.isActive(); }
  // Raises nothing for changes seen so far (a re-read that was made at once).
  void Settle();

 signals:
  void Change();

 private:
  struct FileStamp {
    bool exists = false;
    qint64 device = 0, inode = 0, size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
    bool SameEntry(const FileStamp& o) const {
      return exists == o.exists && device == o.device && inode == o.inode;
    }
  };
  static FileStamp StampOf(const QString& hostFile);
  QStringList Wanted() const;
  void Changed(const QString& path);

  QFileSystemWatcher watcher_;
  QTimer timer_;
  QElapsedTimer sinceChange_;  // since the last Change, invalid before the first
  QStringList dirs_;
  QList<FileStamp> dirStamps_;  // of dirs_, at Watch
  QString file_;
  FileStamp fileStamp_;
};

}  // namespace platform
