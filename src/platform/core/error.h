#pragma once

#include <QString>
#include <cerrno>
#include <stdexcept>
#include <utility>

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

// Runs a step whose failure the caller lets pass without a word (a list
// re-read of a folder that has gone, one step of showing a file): a
// platform::Error it throws is dropped, anything else still propagates.
// Every place that ignores a failure goes through here.
template <typename Step>
void IgnoreFailure(Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const Error&) {
  }
}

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
