#pragma once

#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <optional>
#include <utility>

namespace platform {

// Owns one open file descriptor and closes it.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~FileDescriptor();

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Opens a host file for reading, and only a regular file: a FIFO, a device
// or a folder is refused before it is opened, and the open itself never
// waits (O_NONBLOCK), so a file swapped for a FIFO after the check cannot
// hold the caller either. Throws Error 53 when there is no such file, 75 when
// it is not a regular file or cannot be opened (permission, I/O).
FileDescriptor OpenRegularFileForReading(const QString& hostPath);

// The same, into a QFile, which then owns the descriptor.
void OpenHostFileForReading(QFile& file);

// What a host path names, read by its bytes (HostPathBytes): Qt's file
// classes take a path's text as UTF-8 and miss a name that is not.
std::optional<struct stat> HostStat(const QString& hostPath);   // links followed
std::optional<struct stat> HostLstat(const QString& hostPath);  // a link itself
// The absolute path without links, "." or ".."; empty when it does not exist.
QString HostCanonicalPath(const QString& hostPath);
// The process's working directory, and hostPath made absolute against it and
// cleaned of "." and "..", without reading the disk: Qt's forms decode the
// working directory as UTF-8 and lose a folder whose name is not.
QString HostWorkingDirectory();
QString HostAbsolutePath(const QString& hostPath);
// The absolute path a symbolic link points at; empty for anything else.
QString HostLinkTarget(const QString& hostPath);

// name, shortened at its end a whole character at a time until it and
// extraBytes more fit in one file name (NAME_MAX bytes): for the names made
// from a file's name (a temporary file beside it, its entry in the Trash),
// which must not fail where the file's own name fits.
QString NameFittingWith(const QString& name, qsizetype extraBytes);

}  // namespace platform
