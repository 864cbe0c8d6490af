/*
 * Opens host files only once they are known to be regular, and shortens names to the file system's
 * byte limit. The path is checked before the open and the descriptor after it, and a QFile can
 * then take that descriptor over.
 */
#include "platform/core/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/core/error.h"

namespace platform {

namespace {

[[noreturn]] void ThrowAccessError(const QString& hostPath) {
  throw Error(kErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(hostPath));
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor OpenRegularFileForReading(const QString& hostPath) {
  const QByteArray name = QFile::encodeName(hostPath);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    // ENOTDIR arises when a parent in the path is itself a file, so nothing can exist below it.
    if (errno == ENOENT || errno == ENOTDIR)
      throw Error(kErrFileNotFound, QStringLiteral("File not found: %1").arg(hostPath));
    ThrowAccessError(hostPath);
  }
  if (!S_ISREG(info.st_mode)) ThrowAccessError(hostPath);
  // O_NONBLOCK makes no difference to reading a regular file; it only keeps
  // the open from waiting for a writer, should this now be a FIFO.
  FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) ThrowAccessError(hostPath);
  return fd;
}

void OpenHostFileForReading(QFile& file) {
  FileDescriptor fd = OpenRegularFileForReading(file.fileName());
  if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    ThrowAccessError(file.fileName());
  // Given up only after QFile has taken it: a failed open still closes it here, and a successful
  // one does not close it twice.
  fd.release();
}

QString NameFittingWith(const QString& name, qsizetype extraBytes) {
  QString fitting = name;
  // Counts encoded bytes, not characters: with NAME_MAX 255 and 6 extra bytes, 252 ASCII letters
  // shrink to 249.
  while (!fitting.isEmpty() && QFile::encodeName(fitting).size() + extraBytes > NAME_MAX) {
    fitting.chop(1);
    if (!fitting.isEmpty() && fitting.back().isHighSurrogate()) fitting.chop(1);
  }
  return fitting;
}

}  // namespace platform
