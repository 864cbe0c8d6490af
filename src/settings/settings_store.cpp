/*
 * Moves the settings between the store's members and the profile file by walking the SettingsKeys
 * table, whose rows do the conversion both ways. ShowHidden is handled apart from the table.
 */
#include "settings/settings_store.h"

#include "platform/core/profile_file.h"
#include "settings/settings_keys.h"

namespace {

const QString kSettingsFile = QStringLiteral("Quorvin.INI");
const QString kListSection = QStringLiteral("List");
const QString kShowHiddenKey = QStringLiteral("ShowHidden");

}  // namespace

// Only a reference to profile is kept, so it must outlive the store.
SettingsStore::SettingsStore(platform::ProfileFiles& profile, std::function<QString()> programDirectory)
    : profile_(profile), programDirectory_(std::move(programDirectory)) {}

void SettingsStore::LoadSettings() {
  for (const SettingsKey& row : SettingsKeys()) {
    const std::optional<QString> value = profile_.ReadValue(row.section, row.key, kSettingsFile);
    // The fallback is worked out before value_or looks at the value, so programDirectory_ is
    // called for such a row even when the file has the key.
    row.read(*this, value.value_or(row.defaultIsProgramDirectory ? programDirectory_() : row.defaultText));
  }
  const std::optional<QString> hidden = profile_.ReadValue(kListSection, kShowHiddenKey, kSettingsFile);
  // Stored as 0 or 1 only: "2" gives 1, a missing key or "abc" gives 0.
  ShowHiddenFiles = hidden && ReadSettingsNumber(*hidden) != 0 ? 1 : 0;
}

bool SettingsStore::SaveShowHiddenFiles() {
  return profile_.WritePrivateProfileString(kListSection, kShowHiddenKey, QString::number(ShowHiddenFiles),
                                            kSettingsFile) != 0;
}

bool SettingsStore::SaveSettings() {
  std::optional<platform::ProfileEdit> edit = profile_.BeginEdit(kSettingsFile);
  if (!edit) return false;
  bool allStored = true;
  for (const SettingsKey& row : SettingsKeys()) {
    if (!edit->Write(row.section, row.key, row.write(*this))) {
      allStored = false;
      break;
    }
  }
  // Commit stands first so that it runs even after a failed key; the other way round, the keys
  // before it would be lost.
  return edit->Commit() && allStored;
}
