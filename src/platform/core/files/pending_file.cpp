/*
 * Writes a replacement file beside its target and swaps it in with a rename. The constructor
 * sweeps old leftovers from the folder, then opens an unnamed file or, failing that, a named one,
 * and locks it. The caller writes through fd() and then calls Commit, which names the file if
 * needed and renames it over the target; Discard or the destructor drops it instead. name_ is the
 * state they share: while it is set, there is a temporary name in the folder to remove.
 */
#include "platform/core/files/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/core/base/error.h"
#include "platform/core/files/checked_write.h"
#include "platform/core/files/host_name.h"

namespace platform {
namespace {

// This age also covers the short time between a named file's creation and its writer's flock, when
// the lock test alone would find it free.
constexpr int kStaleSeconds = 2;

[[noreturn]] void Fail(int err, const QString& path) {
  throw Error(ErrorNumberOfErrno(err),
              QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
}

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ".NAME.quorvin-XXXXXX", the pattern of TemporaryFilePrefix and six letters or digits.
bool HasOurPattern(const char* name) {
  static const char kMark[] = ".quorvin-";
  const size_t markSize = sizeof kMark - 1;
  const size_t size = std::strlen(name);
  // The shortest match is 16 characters: the leading dot, the mark of 9 and 6 letters or digits.
  // This test also keeps the offsets below from going before the start of the name.
  if (size < 1 + markSize + 6 || name[0] != '.') return false;
  if (std::memcmp(name + size - 6 - markSize, kMark, markSize) != 0) return false;
  for (size_t i = size - 6; i < size; ++i)
    if (!IsAlnum(name[i])) return false;
  return true;
}

// A name of our pattern for target's temporary file, not yet in the folder.
QByteArray FreshName(const QString& targetName) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray name = HostPathBytes(TemporaryFilePrefix(targetName));
  // The 62 is the number of characters in kLetters without its closing zero; a clash is left for
  // Commit to meet.
  for (int i = 0; i < 6; ++i) name += kLetters[QRandomGenerator::global()->bounded(62)];
  return name;
}

bool IsStale(int dirFd, const char* name, const struct stat& st) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Whole seconds are compared: at second 100, a file changed at 98 may be stale and one changed
  // at 99 is not.
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtim.tv_sec > now.tv_sec - kStaleSeconds)
    return false;
  // The name may have changed hands since the stat: a link is refused, and a FIFO does not block
  // the open.
  const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // A living writer holds its file locked; the lock died with one that was killed.
  struct stat opened {};
  // The lock is tried without waiting, and the inode must be the one whose age and owner were
  // checked. Closing the descriptor gives the lock up again.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                    opened.st_ino == st.st_ino && opened.st_dev == st.st_dev;
  ::close(fd);
  return free;
}

}  // namespace

void SweepStaleTemporaryFiles(const QString& folder) {
  const int dirFd = ::open(HostPathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  // On success the stream owns dirFd and closedir closes it; only a failure here leaves it to be
  // closed by hand.
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!HasOurPattern(entry->d_name)) continue;
    struct stat st {};
    // A link is judged as itself, and IsStale then turns it down as no regular file.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (IsStale(dirFd, entry->d_name, st)) ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// The path is made absolute at once, so a later change of working directory does not move the
// target.
PendingFile::PendingFile(const QString& target) : target_(QFileInfo(target).absoluteFilePath()) {
  const QFileInfo info(target_);
  folder_ = HostPathBytes(info.absolutePath());
  SweepStaleTemporaryFiles(info.absolutePath());
  // O_PATH is enough, since the descriptor serves only as the base for linkat, renameat and
  // unlinkat.
  dirFd_ = ::open(folder_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) Fail(errno, target_);

  fd_ = ::open(folder_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    // No unnamed files here: a named one, swept once it is stale.
    QByteArray path = folder_ + '/' + HostPathBytes(TemporaryFilePrefix(info.fileName())) + "XXXXXX";
    fd_ = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) {
      // The destructor does not run when a constructor throws, so dirFd_ is closed here, with
      // errno saved first because close may change it.
      const int err = errno;
      ::close(dirFd_);
      Fail(err, target_);
    }
    // The part after the folder and its slash: for folder "/tmp", of size 4, the name starts at
    // index 5.
    name_ = path.mid(folder_.size() + 1);
  }
  ::flock(fd_, LOCK_EX);  // uncontended: the file is new
}

PendingFile::~PendingFile() {
  // After a Commit this finds no name and no descriptor, and does nothing.
  Discard();
  if (dirFd_ >= 0) ::close(dirFd_);
}

void PendingFile::Commit() {
  // A second Commit, or one after Discard, stops here before it touches the folder.
  if (fd_ < 0) Fail(EBADF, target_);
  if (unnamed()) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    // linkat never replaces an existing name, so the file first gets a free one and the rename
    // does the replacing. A taken name (EEXIST) leads to a new draw; another error, or EEXIST once
    // tries has passed 100, gives up.
    for (int tries = 0; unnamed(); ++tries) {
      const QByteArray name = FreshName(QFileInfo(target_).fileName());
      // Through /proc as any user may; without /proc, by descriptor (which needs privilege).
      if (::linkat(AT_FDCWD, self.constData(), dirFd_, name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
          (errno == ENOENT && ::linkat(fd_, "", dirFd_, name.constData(), AT_EMPTY_PATH) == 0)) {
        name_ = name;
      } else if (errno != EEXIST || tries > 100) {
        const int err = errno;
        Discard();
        Fail(err, target_);
      }
    }
  }
  // The rename comes before the close, so the lock still guards the temporary name from the sweep
  // of another PendingFile.
  if (::renameat(dirFd_, name_.constData(), AT_FDCWD, HostPathBytes(target_).constData()) != 0) {
    const int err = errno;
    Discard();
    Fail(err, target_);
  }
  // The name is gone from the folder after the rename; forgetting it keeps Discard from unlinking
  // it.
  name_.clear();
  ::close(std::exchange(fd_, -1));
}

void PendingFile::Discard() {
  // An unnamed file needs no unlink, as closing its last descriptor frees it. Both fields are
  // reset, so a repeated call does nothing.
  if (!name_.isEmpty()) ::unlinkat(dirFd_, name_.constData(), 0);
  name_.clear();
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace platform
