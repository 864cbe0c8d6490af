/*
 * Moves the persistent settings between the store's members and the settings file by walking the
 * key table. The store keeps only a reference to the profile files, which must outlive it.
 */
#include "settings/settings_store.h"

#include "platform/core/profile_file.h"
#include "settings/settings_keys.h"

namespace {

const QString kSettingsFile = QStringLiteral("Quorvin.INI");

}  // namespace

SettingsStore::SettingsStore(platform::ProfileFiles& profile, std::function<QString()> programDirectory)
    : profile_(profile), programDirectory_(std::move(programDirectory)) {}

void SettingsStore::LoadSettings() {
  for (const SettingsKey& row : SettingsKeys()) {
    const std::optional<QString> value = profile_.ReadValue(row.section, row.key, kSettingsFile);
    // A default passes through the same reader as a stored text.
    row.read(*this, value.value_or(row.defaultIsProgramDirectory ? programDirectory_() : row.defaultText));
  }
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
  // Commit stands first so that it runs even after a failed key; the other way round, && would
  // skip it.
  return edit->Commit() && allStored;
}
