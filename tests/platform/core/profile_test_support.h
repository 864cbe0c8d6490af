#pragma once

#include <QFile>
#include <QString>
#include <string>

#include "platform/core/profile/profile_file.h"
#include "support/sandbox.h"

namespace testing_support {

// A sandbox with profile functions on its Windows directory, and short ways
// to put a file there, read a key and see the bytes.
class ProfileFixture {
 public:
  static inline const QString kFile = QStringLiteral("T.INI");

  QString put(const QByteArray& bytes, const QString& name = kFile) const {
    return sandbox.write(QStringLiteral("config/quorvin/") + name, bytes);
  }
  // As std::string, so a failing comparison prints the bytes readably.
  std::string bytes(const QString& name = kFile) const {
    return sandbox.read(QStringLiteral("config/quorvin/") + name).toStdString();
  }
  QString get(const char* section, const char* key, const char* defaultText = "-", int size = 256,
              const QString& name = kFile) const {
    QString buffer;
    const int count = files.GetPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                    QString::fromUtf8(defaultText), buffer, size, name);
    return count == buffer.size() ? buffer : QStringLiteral("count %1 for '%2'").arg(count).arg(buffer);
  }
  int set(const char* section, const char* key, const QString& value, const QString& name = kFile) {
    return files.WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key), value, name);
  }

  Sandbox sandbox;
  platform::ProfileFiles files{sandbox.windowsDir()};
};

}  // namespace testing_support
