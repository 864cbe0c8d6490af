#pragma once

#include <QString>
#include <cerrno>
#include <stdexcept>

namespace platform {

// Error numbers of the classic run time that the program's logic tests for.
enum ErrorNumber : int {
  kErrBadFileName = 52,
  kErrFileNotFound = 53,
  kErrFileAlreadyExists = 58,
  kErrDiskFull = 61,
  kErrDeviceUnavailable = 68,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrInvalidPropertyValue = 380,
  kErrInvalidPicture = 481,
  kErrCancel = 32755,  // a common dialog was cancelled with CancelError on
};

// The one exception a failing platform operation throws. Handlers catch it as
// their failure branch says; it never leaves an event handler.
class Error : public std::runtime_error {
 public:
  Error(int number, const QString& what) : std::runtime_error(what.toStdString()), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// The error number a failed system call's errno stands for.
inline int ErrorNumberOfErrno(int err) {
  switch (err) {
    case ENOENT:
      return kErrFileNotFound;
    case EEXIST:
      return kErrFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    default:
      return kErrPathFileAccess;
  }
}

}  // namespace platform
