/*
 * Copies, renames, makes and removes files and directories, turning a failed system call into an
 * Error with the errno text. The copy runs FileCopy's steps in order on the calling thread. The
 * rest map to one system call each, except the rename, which has a fallback where the kernel or
 * file system cannot refuse a taken name itself.
 */
#include "platform/core/files/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/base/error.h"
#include "platform/core/files/file_copy.h"
#include "platform/core/files/host_name.h"

namespace platform {
namespace {

QByteArray Encode(const QString& path) { return HostPathBytes(path); }

[[noreturn]] void Fail(int err, const QString& what, const QString& path) {
  throw Error(ErrorNumberOfErrno(err),
              QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))));
}

}  // namespace

void CopyFileReplacing(const QString& source, const QString& target,
                       const std::function<bool()>& confirmDeleteWithoutTrash) {
  FileCopy copy(source, target);
  // Nothing sets this flag, so CopyBytes cannot return false here and its result needs no check;
  // failures arrive as exceptions.
  const std::atomic<bool> never{false};
  std::atomic<qint64> copied{0};
  copy.CopyBytes(never, copied);
  copy.Finish(confirmDeleteWithoutTrash);
}

void RenameNoReplace(const QString& source, const QString& target) {
  const QByteArray from = Encode(source);
  const QByteArray to = Encode(target);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return;
  // Other errors, EEXIST among them, are real answers and end here. EINVAL can also mean a
  // directory moved into itself; the plain rename below then reports it.
  if (errno != EINVAL && errno != ENOSYS) Fail(errno, QStringLiteral("Cannot rename"), source);

  // A file system without RENAME_NOREPLACE: a new hard link fails where the
  // name is taken. A directory cannot be linked; it is renamed only while
  // the name is free.
  struct stat st {};
  // lstat, not stat: a symbolic link to a directory must take the link path below, not the
  // directory one.
  if (::lstat(from.constData(), &st) != 0) Fail(errno, QStringLiteral("Cannot rename"), source);
  if (S_ISDIR(st.st_mode)) {
    if (::lstat(to.constData(), &st) == 0) Fail(EEXIST, QStringLiteral("Cannot rename"), source);
    if (::rename(from.constData(), to.constData()) != 0) Fail(errno, QStringLiteral("Cannot rename"), source);
    return;
  }
  if (::link(from.constData(), to.constData()) != 0) Fail(errno, QStringLiteral("Cannot rename"), source);
  if (::unlink(from.constData()) != 0) {
    // Saved first, because the unlink that takes the new name back may change errno.
    const int err = errno;
    ::unlink(to.constData());
    Fail(err, QStringLiteral("Cannot rename"), source);
  }
}

void MakeDirectory(const QString& path) {
  if (::mkdir(Encode(path).constData(), 0777) != 0) Fail(errno, QStringLiteral("Cannot make"), path);
}

void RemoveDirectory(const QString& path) {
  if (::rmdir(Encode(path).constData()) != 0) Fail(errno, QStringLiteral("Cannot remove"), path);
}

}  // namespace platform
