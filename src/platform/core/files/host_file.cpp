/*
 * Opens and examines host files through POSIX calls on the bytes of HostPathBytes, and turns paths
 * that come back into text with HostPathText. The two opening functions throw an Error on failure,
 * while the lookups answer with nullopt or an empty string. The path functions build on one
 * another: a relative link target needs the link's absolute path, which in turn may need the
 * working directory.
 */
#include "platform/core/files/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/core/base/error.h"
#include "platform/core/files/host_name.h"

namespace platform {

namespace {

[[noreturn]] void ThrowAccessError(const QString& hostPath) {
  throw Error(kErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(hostPath));
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  // A moved-from or released object holds -1, so each descriptor is closed by one owner only.
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor OpenRegularFileForReading(const QString& hostPath) {
  const QByteArray name = HostPathBytes(hostPath);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    // ENOTDIR counts as not found too: in "a.txt/b" a file stands where a folder is needed.
    if (errno == ENOENT || errno == ENOTDIR)
      throw Error(kErrFileNotFound, QStringLiteral("File not found: %1").arg(hostPath));
    ThrowAccessError(hostPath);
  }
  if (!S_ISREG(info.st_mode)) ThrowAccessError(hostPath);
  // O_NONBLOCK makes no difference to reading a regular file; it only keeps
  // the open from waiting for a writer, should this now be a FIFO.
  FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // This looks at the opened file itself, so the answer holds for what will be read even if the
  // path changed after the first stat. On a throw, fd closes the file.
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) ThrowAccessError(hostPath);
  return fd;
}

void OpenHostFileForReading(QFile& file) {
  FileDescriptor fd = OpenRegularFileForReading(file.fileName());
  if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    ThrowAccessError(file.fileName());
  // Released only after QFile has taken the descriptor over; released earlier, it would stay open
  // if that open failed.
  fd.release();
}

std::optional<struct stat> HostStat(const QString& hostPath) {
  struct stat st {};
  if (::stat(HostPathBytes(hostPath).constData(), &st) != 0) return std::nullopt;
  return st;
}

std::optional<struct stat> HostLstat(const QString& hostPath) {
  struct stat st {};
  if (::lstat(HostPathBytes(hostPath).constData(), &st) != 0) return std::nullopt;
  return st;
}

QString HostCanonicalPath(const QString& hostPath) {
  // Given a null buffer, realpath allocates the result, which must go back through free.
  char* resolved = ::realpath(HostPathBytes(hostPath).constData(), nullptr);
  if (!resolved) return {};
  QString path = HostPathText(resolved);
  std::free(resolved);
  return path;
}

QString HostWorkingDirectory() {
  std::vector<char> buffer(PATH_MAX);
  while (!::getcwd(buffer.data(), buffer.size())) {
    // ERANGE means only that the buffer is too small, so it is doubled and tried again; for
    // another error Qt's answer is used.
    if (errno != ERANGE) return QDir::currentPath();
    buffer.resize(buffer.size() * 2);
  }
  return HostPathText(buffer.data());
}

QString HostAbsolutePath(const QString& hostPath) {
  if (hostPath.startsWith(u'/')) return QDir::cleanPath(hostPath);
  return QDir::cleanPath(HostWorkingDirectory() + u'/' + hostPath);
}

QString HostLinkTarget(const QString& hostPath) {
  QByteArray target(PATH_MAX, '\0');
  const ssize_t n = ::readlink(HostPathBytes(hostPath).constData(), target.data(), target.size());
  // readlink cuts a long target without an error and adds no end mark, so a completely filled
  // buffer counts as a failure and the rest is cut to n.
  if (n < 0 || n >= target.size()) return {};
  target.truncate(n);
  const QString text = HostPathText(target);
  if (text.startsWith(u'/')) return QDir::cleanPath(text);
  // A relative target counts from the link's own folder: "/a/b/link" pointing at "../c" gives
  // "/a/b/../c", cleaned to "/a/c".
  return QDir::cleanPath(QFileInfo(HostAbsolutePath(hostPath)).path() + u'/' + text);
}

// Cuts at the end of name a whole character at a time, an escaped byte
// (HostPathText) counting as one.
QString NameFittingWith(const QString& name, qsizetype extraBytes) {
  QString fitting = name;
  // With NAME_MAX at 255, an ASCII name of 250 and 15 extra bytes is cut to 240. If extraBytes
  // alone is too many, the result is empty.
  while (!fitting.isEmpty() && HostPathBytes(fitting).size() + extraBytes > NAME_MAX) {
    const qsizetype n = fitting.size();
    // An escaped byte takes three characters; that they encode to a single byte tells a real
    // escape from the mark merely standing there.
    if (n >= 3 && fitting[n - 3] == QChar(kHostByteEscape) && HostPathBytes(fitting.right(3)).size() == 1)
      fitting.chop(3);
    else
      fitting.chop(1);
    // Chopping one character may take the low half of a surrogate pair; the high half left behind
    // goes too.
    if (!fitting.isEmpty() && fitting.back().isHighSurrogate()) fitting.chop(1);
  }
  return fitting;
}

}  // namespace platform
