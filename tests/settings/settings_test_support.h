#pragma once

#include <QString>
#include <string>

#include "platform/core/profile/profile_file.h"
#include "settings/settings_store.h"
#include "support/sandbox.h"

namespace testing_support {

// A settings store on a sandbox's Windows directory, with a program
// directory the test can move.
class SettingsFixture {
 public:
  static inline const QString kIni = QStringLiteral("config/quorvin/Quorvin.INI");

  QString putIni(const QByteArray& bytes) const { return sandbox.write(kIni, bytes); }
  // As std::string, so a failing comparison prints the bytes readably.
  std::string ini() const { return sandbox.read(kIni).toStdString(); }
  SettingsStore freshStore() {
    return SettingsStore(files, [this] { return programDir; });
  }

  Sandbox sandbox;
  platform::ProfileFiles files{sandbox.windowsDir()};
  QString programDir = QStringLiteral("c:\\apps\\quorvin");
  SettingsStore store = freshStore();
};

// Every persistent setting, compared at once.
inline bool SameSettings(const SettingsStore& a, const SettingsStore& b) {
  return a.RectL == b.RectL && a.RectM == b.RectM && a.RectS == b.RectS &&
         a.AutoImageSize == b.AutoImageSize && a.EditorPath == b.EditorPath &&
         a.ShortcutDir == b.ShortcutDir && a.ShortcutCaption == b.ShortcutCaption &&
         a.FilterPattern == b.FilterPattern && a.StartAllFiles == b.StartAllFiles &&
         a.AutoInterval == b.AutoInterval && a.MciTimeFirst == b.MciTimeFirst;
}

}  // namespace testing_support
