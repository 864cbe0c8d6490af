#pragma once

#include <sys/types.h>

#include <QString>

namespace testing_support {

// An Xvfb server on a display number it picks itself (-displayfd), so runs
// side by side never collide; it ends with this object, or with the process
// that made it. The one way tests, benchmarks and with_xvfb start a display.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const QString& screen = QStringLiteral("1024x768x24"));
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return !name_.isEmpty(); }
  // ":N", or empty when the server did not start within 10 s.
  QString name() const { return name_; }

 private:
  pid_t pid_ = -1;
  QString name_;
};

}  // namespace testing_support
