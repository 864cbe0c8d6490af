#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace platform {
class ProfileFiles;
}  // namespace platform

// A window position and size in twips, one per size mode.
struct WindowRect {
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Width = 0;
  int16_t Height = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The program-wide variables: the persistent settings of Quorvin.INI and the
// run-time state the main window and its dialogs share. Every part reads and
// assigns the members directly; there is no change notification.
class SettingsStore {
 public:
  // programDirectory answers the DOS path of the directory of the running
  // executable; it is asked each time a shortcut default is needed.
  SettingsStore(platform::ProfileFiles& profile, std::function<QString()> programDirectory);

  // Reads all 29 keys, and the lists' own option ShowHiddenFiles; a missing
  // file or key takes its default. Values are read whole, so a save writes
  // back what the file held.
  void LoadSettings();
  // Writes all 29 keys in their order into the file, which is rewritten once:
  // a key that cannot be stored ends the save, and the keys before it are
  // written. False when any key or the file could not be written; the caller
  // tells the user.
  [[nodiscard]] bool SaveSettings();

  // The profile files the settings are kept in, beside the system profile
  // WIN.INI the program launch reads.
  const platform::ProfileFiles& Profiles() const { return profile_; }

  // Persistent settings, in the order of the file.
  WindowRect RectL, RectM, RectS;
  int16_t AutoImageSize = 0;
  QString EditorPath;
  std::array<QString, 10> ShortcutDir;
  std::array<QString, 10> ShortcutCaption;
  QString FilterPattern;
  int16_t StartAllFiles = 0;
  int16_t AutoInterval = 0;
  int16_t MciTimeFirst = 0;

  // The lists' own option, in a section of its own ([List] ShowHidden, 0 or
  // 1): not one of the 29 keys, and written only when the user changes it,
  // by SaveShowHiddenFiles (false when the file cannot be written).
  int16_t ShowHiddenFiles = 0;
  [[nodiscard]] bool SaveShowHiddenFiles();

  // Run-time state, never written to the file.
  int16_t SizeMode = 0;
  QString CurrentFile;
  QString CurrentDir;
  QString CurrentName;
  QString CurrentExt;
  // What the viewing area shows.
  enum ViewKindValue : int16_t { kViewText = 0, kViewPicture = 1, kViewMedia = 2 };
  int16_t ViewKind = kViewText;
  // The arrangement of the text panes "Sw" steps through: the first pane
  // alone, both with the ruler between, the second alone under the ruler.
  enum TextLayoutValue : int16_t { kLayoutFirst = 0, kLayoutBoth = 1, kLayoutSecond = 2 };
  int16_t TextLayout = kLayoutFirst;
  int16_t AutoState = 0;
  QString InputResult;
  int16_t DialogCancelled = 0;

 private:
  platform::ProfileFiles& profile_;
  std::function<QString()> programDirectory_;
};
