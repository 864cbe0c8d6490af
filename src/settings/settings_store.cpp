#include "settings/settings_store.h"

#include "platform/core/profile_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_keys.h"

namespace {

const QString kSettingsFile = QStringLiteral("Quorvin.INI");
// A value is read into a buffer of 81 characters, so it is at most 80 long.
constexpr int kValueBufferSize = 81;

}  // namespace

SettingsStore::SettingsStore(platform::ProfileFiles& profile, platform::UiServices& ui,
                             std::function<QString()> programDirectory)
    : profile_(profile), ui_(ui), programDirectory_(std::move(programDirectory)) {}

void SettingsStore::LoadSettings() {
  for (const SettingsKey& row : SettingsKeys()) {
    const QString defaultText = row.defaultIsProgramDirectory ? programDirectory_() : row.defaultText;
    QString value;
    profile_.GetPrivateProfileString(row.section, row.key, defaultText, value, kValueBufferSize, kSettingsFile);
    row.read(*this, value);
  }
}

void SettingsStore::SaveSettings() {
  for (const SettingsKey& row : SettingsKeys()) {
    if (profile_.WritePrivateProfileString(row.section, row.key, row.write(*this), kSettingsFile) == 0) {
      ui_.Beep();
      ui_.MsgBox(QStringLiteral("ファイルが書き込みできません"), platform::kMbIconExclamation | platform::kMbOk,
                 QStringLiteral("エラー"));
      return;
    }
  }
}
