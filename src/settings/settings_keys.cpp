/*
 * Describes the settings file as a table of rows, each with two functions that move one variable
 * between its text and a store. Small helpers build the rows for rectangles, numbers and texts.
 * Loading and saving both walk this table, so a row added here is handled by both without further
 * code.
 */
#include "settings/settings_keys.h"

#include <algorithm>
#include <optional>

namespace {

// Four numbers after the start and the first three commas; nothing when the
// value has fewer than three commas.
std::optional<WindowRect> ReadRect(QStringView text) {
  const qsizetype c1 = text.indexOf(u',');
  // A missing comma passes -1 on to the later searches, so the one test of c3 covers all three.
  const qsizetype c2 = c1 < 0 ? -1 : text.indexOf(u',', c1 + 1);
  const qsizetype c3 = c2 < 0 ? -1 : text.indexOf(u',', c2 + 1);
  if (c3 < 0) return std::nullopt;
  // Each number starts after its comma and stops at the next: "990,1230,7995,5790" gives Left 990,
  // Top 1230, Width 7995 and Height 5790. An empty field gives 0.
  return WindowRect{ReadSettingsNumber(text), ReadSettingsNumber(text.sliced(c1 + 1)),
                    ReadSettingsNumber(text.sliced(c2 + 1)), ReadSettingsNumber(text.sliced(c3 + 1))};
}

QString WriteRect(const WindowRect& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Width).arg(r.Height);
}

template <typename T>
using Member = T SettingsStore::*;

// A rectangle that cannot be read (fewer than three commas, an empty value)
// takes its default, so the window never gets a size made up of nothing.
SettingsKey RectKey(const char* key, const char* defaultText, Member<WindowRect> member) {
  // The default is read unchecked, so it must hold three commas.
  const WindowRect fallback = *ReadRect(QString::fromLatin1(defaultText));
  return {QStringLiteral("Main"), QString::fromLatin1(key), QString::fromLatin1(defaultText), false,
          [member, fallback](SettingsStore& s, const QString& text) {
            s.*member = ReadRect(text).value_or(fallback);
          },
          [member](const SettingsStore& s) { return WriteRect(s.*member); }};
}

// Unlike a rectangle, a number that cannot be read does not take its default: "abc" under
// Auto/Time gives 0, not 10. The default serves a missing key.
SettingsKey NumberKey(const char* section, const char* key, const char* defaultText, Member<int16_t> member) {
  return {QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(defaultText), false,
          [member](SettingsStore& s, const QString& text) { s.*member = ReadSettingsNumber(text); },
          [member](const SettingsStore& s) { return QString::number(s.*member); }};
}

// field is a generic lambda giving the variable, so it serves reading and writing.
template <typename Field>
SettingsKey TextKey(const char* section, const QString& key, const QString& defaultText, Field field) {
  // The reader assigns through the reference field returns; the writer passes a const store and
  // copies the text out.
  return {QString::fromLatin1(section), key, defaultText, false,
          [field](SettingsStore& s, const QString& text) { field(s) = text; },
          [field](const SettingsStore& s) { return field(s); }};
}

std::vector<SettingsKey> MakeKeys() {
  std::vector<SettingsKey> keys{
      RectKey("PosL", "990,1230,7995,5790", &SettingsStore::RectL),
      RectKey("PosM", "990,1230,4890,4110", &SettingsStore::RectM),
      RectKey("PosS", "990,1230,2265,4110", &SettingsStore::RectS),
      NumberKey("View", "Mode", "0", &SettingsStore::AutoImageSize),
      TextKey("Dir", QStringLiteral("Edit"), QStringLiteral("c:\\windows\\notepad.exe"),
              [](auto& s) -> auto& { return s.EditorPath; }),
  };
  for (int i = 0; i < 10; ++i) {
    // The lambda takes i by value because the row outlives the loop.
    SettingsKey key = TextKey("Dir", QStringLiteral("Short%1").arg(i), {},
                              [i](auto& s) -> auto& { return s.ShortcutDir[i]; });
    // The directory is asked for at load time, so the row carries a flag instead of a text.
    key.defaultIsProgramDirectory = true;
    keys.push_back(std::move(key));
  }
  for (int i = 0; i < 10; ++i)
    keys.push_back(TextKey("Cap", QString::number(i), QString::number(i),
                           [i](auto& s) -> auto& { return s.ShortcutCaption[i]; }));
  keys.push_back(TextKey("Pattern", QStringLiteral("Filter"),
                         QStringLiteral("*.txt;*.bmp;*.dib;*.wmf;*.ico;*.wav;*.mid;*.avi"),
                         [](auto& s) -> auto& { return s.FilterPattern; }));
  keys.push_back(NumberKey("Pattern", "Mode", "0", &SettingsStore::StartAllFiles));
  keys.push_back(NumberKey("Auto", "Time", "10", &SettingsStore::AutoInterval));
  keys.push_back(NumberKey("Auto", "MCI", "0", &SettingsStore::MciTimeFirst));
  return keys;
}

}  // namespace

// The table is built at the first call and then shared, so the reference stays valid while the
// program runs.
const std::vector<SettingsKey>& SettingsKeys() {
  static const std::vector<SettingsKey> keys = MakeKeys();
  return keys;
}

int16_t ReadSettingsNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  // One sign is taken at most: "--5" stops at the second and gives 0.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  // Capped at 32768, the value times ten plus a digit stays within int.
  int value = 0;
  // Past 32768 more digits change nothing but the clamp.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min(value * 10 + (text[i].unicode() - u'0'), 32768);
  // The cap is 32768 so that "-32768" comes out exactly, while "40000" is capped to 32768 and then
  // clamped to 32767.
  return int16_t(std::clamp(negative ? -value : value, -32768, 32767));
}
