#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "settings/settings_store.h"

// One key of Quorvin.INI: where it lives, its default, and how its text is
// read into and written from the store's variable.
struct SettingsKey {
  QString section;
  QString key;
  QString defaultText;  // not used when defaultIsProgramDirectory
  bool defaultIsProgramDirectory = false;
  std::function<void(SettingsStore&, const QString&)> read;
  std::function<QString(const SettingsStore&)> write;
};

// The 29 keys in the order they are read and written: the one table of the
// settings file's keys and defaults.
const std::vector<SettingsKey>& SettingsKeys();

// Reading a number: leading blanks skipped, an optional sign, the digits up
// to the first character that is none; no digits give 0. A fractional part
// is not read ("1.9" is 1); a number beyond -32768..32767 gives the nearest end.
int16_t ReadSettingsNumber(QStringView text);
