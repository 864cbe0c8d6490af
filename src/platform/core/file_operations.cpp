#include "platform/core/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/core/checked_write.h"
#include "platform/core/error.h"
#include "platform/core/host_file.h"
#include "platform/core/trash.h"

namespace platform {
namespace {

QByteArray Encode(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void Fail(int err, const QString& what, const QString& path) {
  throw Error(ErrorNumberOfErrno(err),
              QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))));
}

std::optional<struct stat> Stat(const QString& path) {
  struct stat st {};
  if (::stat(Encode(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

// Copies every byte from one descriptor to the other; returns 0 or the errno.
int CopyBytes(int from, int to) {
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
}

// The file a target names: the one behind a symbolic link, else the target.
QString ResolvedTarget(const QString& target) {
  const QFileInfo info(target);
  if (info.isSymLink()) return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
  return info.absoluteFilePath();
}

// Writes the source's bytes into a new temporary file beside target, with
// the source's permissions and time; returns its path.
QByteArray WriteTemporaryCopy(int source, const struct stat& from, const QString& target) {
  const QFileInfo info(target);
  QByteArray temp = Encode(info.absolutePath() + u'/' + TemporaryFilePrefix(info.fileName())) + "XXXXXX";
  FileDescriptor out(::mkostemp(temp.data(), O_CLOEXEC));
  if (out.get() < 0) Fail(errno, QStringLiteral("Cannot copy to"), target);

  int err = ::fchmod(out.get(), from.st_mode & 07777) == 0 ? 0 : errno;
  if (!err) err = CopyBytes(source, out.get());
  const std::array<struct timespec, 2> times{from.st_atim, from.st_mtim};
  if (!err && ::futimens(out.get(), times.data()) != 0) err = errno;
  if (!err && ::fsync(out.get()) != 0) err = errno;
  if (::close(out.release()) != 0 && !err) err = errno;
  if (err) {
    ::unlink(temp.constData());
    Fail(err, QStringLiteral("Cannot copy to"), target);
  }
  return temp;
}

}  // namespace

void CopyFileReplacing(const QString& source, const QString& target,
                       const std::function<bool()>& confirmDeleteWithoutTrash) {
  // A FIFO or a device named as the source is refused before it can block.
  const FileDescriptor in = OpenRegularFileForReading(source);
  struct stat from {};
  if (::fstat(in.get(), &from) != 0) Fail(errno, QStringLiteral("Cannot copy"), source);

  const QString into = ResolvedTarget(target);
  if (const auto old = Stat(into)) {
    if (old->st_dev == from.st_dev && old->st_ino == from.st_ino)
      Fail(EEXIST, QStringLiteral("Cannot copy a file onto itself:"), target);
    if (!S_ISREG(old->st_mode)) Fail(EISDIR, QStringLiteral("Cannot copy to"), target);
    // A file marked read-only stays, as it would where opening it for writing fails.
    if (IsWriteProtected(into)) Fail(EACCES, QStringLiteral("Cannot copy onto a read-only file:"), target);
  }

  const QByteArray temp = WriteTemporaryCopy(in.get(), from, into);
  try {
    // The file replaced stays in the Trash; from here on the copy takes its place.
    if (QFileInfo::exists(into) && MoveToTrash(into) == TrashOutcome::kNoTrash &&
        !confirmDeleteWithoutTrash())
      throw Error(kErrCancel, QStringLiteral("Kept %1: no trash takes it").arg(into));
  } catch (const Error&) {
    ::unlink(temp.constData());
    throw;
  }
  if (::rename(temp.constData(), Encode(into).constData()) != 0) {
    const int err = errno;
    ::unlink(temp.constData());
    Fail(err, QStringLiteral("Cannot copy to"), target);
  }
}

void RenameNoReplace(const QString& source, const QString& target) {
  const QByteArray from = Encode(source);
  const QByteArray to = Encode(target);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) Fail(errno, QStringLiteral("Cannot rename"), source);

  // A file system without RENAME_NOREPLACE: a new hard link fails where the
  // name is taken. A directory cannot be linked; it is renamed only while
  // the name is free.
  struct stat st {};
  if (::lstat(from.constData(), &st) != 0) Fail(errno, QStringLiteral("Cannot rename"), source);
  if (S_ISDIR(st.st_mode)) {
    if (::lstat(to.constData(), &st) == 0) Fail(EEXIST, QStringLiteral("Cannot rename"), source);
    if (::rename(from.constData(), to.constData()) != 0) Fail(errno, QStringLiteral("Cannot rename"), source);
    return;
  }
  if (::link(from.constData(), to.constData()) != 0) Fail(errno, QStringLiteral("Cannot rename"), source);
  if (::unlink(from.constData()) != 0) {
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
