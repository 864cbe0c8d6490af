#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace testing_support {

// A small file system of its own, mounted while the object lives (needs
// root): for a disk that fills up, or files on another file system.
class MountedTmpfs {
 public:
  explicit MountedTmpfs(const QString& dir, const char* size = "256k") : dir_(dir) {
    QDir().mkpath(dir);
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0,
                       QByteArray("size=").append(size).constData()) == 0;
  }
  ~MountedTmpfs() {
    if (mounted_) ::umount2(QFile::encodeName(dir_).constData(), MNT_DETACH);
  }
  MountedTmpfs(const MountedTmpfs&) = delete;
  MountedTmpfs& operator=(const MountedTmpfs&) = delete;
  bool mounted() const { return mounted_; }

 private:
  QString dir_;
  bool mounted_ = false;
};

// A folder with the immutable attribute (chattr +i) while the object lives:
// nothing in it can be made, renamed or removed, not even by root. Needs root
// and a file system that keeps the attribute.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const QString& dir) : dir_(dir) { set_ = Change(true); }
  ~ImmutableFolder() {
    if (set_) Change(false);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  bool set() const { return set_; }

 private:
  bool Change(bool on) const {
    const int fd = ::open(QFile::encodeName(dir_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }

  QString dir_;
  bool set_ = false;
};

}  // namespace testing_support
