/*
 * Replaces a file's content by filling a pending file and committing it only once the bytes are
 * written and synced. WriteFileWhole resolves the target, sets mode and owner, writes, syncs, runs
 * the caller's hook and commits. The first error kept in err skips the remaining steps and is
 * thrown before the hook runs.
 */
#include "platform/core/files/checked_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/core/base/error.h"
#include "platform/core/files/host_file.h"
#include "platform/core/files/host_name.h"
#include "platform/core/files/pending_file.h"

namespace platform {
namespace {

[[noreturn]] void Fail(int err, const QString& path) {
  throw Error(ErrorNumberOfErrno(err),
              QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
}

// The file behind a symbolic link, or the path itself for a new file.
QString TargetOf(const QString& hostPath) {
  // This follows links, so a failure can mean a missing file or a dangling link; HostLstat below
  // tells them apart.
  const auto info = HostStat(hostPath);
  if (!info) {
    const auto link = HostLstat(hostPath);
    if (link && S_ISLNK(link->st_mode))
      return HostLinkTarget(hostPath);  // a dangling link: make what it names
    return QFileInfo(hostPath).absoluteFilePath();
  }
  if (!S_ISREG(info->st_mode))
    throw Error(kErrPathFileAccess, QStringLiteral("Not a regular file: %1").arg(hostPath));
  return HostCanonicalPath(hostPath);
}

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0) {
      // A signal arrived before anything was written, so the same piece is tried again. A short
      // write instead moves p forward, and the loop sends the rest.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

// The umask can only be read by setting it, so it is put back at once. fchmod ignores the umask,
// hence the mask is taken off here: 022 gives 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool IsWriteProtected(const QString& hostPath) {
  const QByteArray name = HostPathBytes(hostPath);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) return true;
  // The mode bits are tested as well because access() lets the superuser write even a file with
  // mode 0444.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
}

// "XXXXXX" follows the prefix; a long name is cut so that the whole fits.
QString TemporaryFilePrefix(const QString& name) {
  const QString shape = QStringLiteral(".%1.quorvin-");
  // Less the two characters of "%1", the shape adds 10 characters; with the six X that reserves
  // 16.
  return shape.arg(NameFittingWith(name, shape.size() - 2 + 6));
}

void WriteFileWhole(const QString& hostPath, const QByteArray& bytes,
                    const std::function<void(const QString& target)>& beforeReplace) {
  const QString target = TargetOf(hostPath);
  struct stat old {};
  const bool exists = ::stat(HostPathBytes(target).constData(), &old) == 0;

  PendingFile file(target);
  int err = 0;
  if (::fchmod(file.fd(), exists ? (old.st_mode & 07777) : NewFileMode()) != 0) err = errno;
  if (!err && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)!::fchown(file.fd(), old.st_uid, old.st_gid);  // keeping the owner is best effort
  if (!err && !WriteAll(file.fd(), bytes)) err = errno;
  if (!err && ::fsync(file.fd()) != 0) err = errno;
  if (err) Fail(err, hostPath);  // the pending file goes with it
  if (beforeReplace) beforeReplace(target);
  file.Commit();
}

}  // namespace platform
