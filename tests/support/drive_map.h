#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "support/sandbox.h"

namespace testing_support {

// A sandbox with a drive map: c: -> <root>/c, d: -> <root>/missing (a drive
// without its medium), e: -> <root>/e. The working directory is put back
// afterwards, since the drives move it.
class DriveMap {
 public:
  DriveMap() : oldCwd_(QDir::currentPath()) {
    box_.mkdir(QStringLiteral("c"));
    box_.mkdir(QStringLiteral("e"));
    box_.mkdir(QStringLiteral("config/quorvin/dosdevices"));
    Link(QStringLiteral("c:"), QStringLiteral("c"));
    Link(QStringLiteral("d:"), QStringLiteral("missing"));
    Link(QStringLiteral("e:"), QStringLiteral("e"));
  }
  ~DriveMap() { QDir::setCurrent(oldCwd_); }

  void Link(const QString& drive, const QString& target) const {
    QFile::link(box_.path(target), box_.windowsDir() + QStringLiteral("/dosdevices/") + drive);
  }
  const Sandbox& box() const { return box_; }
  QString windowsDir() const { return box_.windowsDir(); }
  QString host(const QString& relative) const { return box_.path(relative); }

 private:
  Sandbox box_;
  QString oldCwd_;
};

}  // namespace testing_support
