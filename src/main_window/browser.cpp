// The file browser: the drive, directory and file lists that follow each
// other, the filter switch, and the current-file variables.

#include <algorithm>

#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "settings/settings_store.h"

namespace {

const QChar kBackslash(QLatin1Char('\\'));

}  // namespace

// A drive that is not ready falls back to the start drive; a ready one whose
// directory has gone shows the nearest folder above it.
// A drive the user chooses gives up the letters of the volumes unmounted
// meanwhile (but its own); a fallback is no choice.
void Form1::Drive1_Change() {
  const bool choice = !fallingBack_;
  const QString chosen = Drive1.Drive();
  if (!ShowDrivesDirectory()) FallBackToStartDrive();
  if (choice) ReleaseUnmountedMedia(chosen);
}

// Back to the start drive, silently. Only once at a time: when the start drive
// itself cannot be shown, the lists keep what they showed.
void Form1::FallBackToStartDrive() {
  if (fallingBack_) return;
  fallingBack_ = true;
  // Where the start drive is no longer mapped, the lists stay as they are.
  platform::IgnoreFailure([&] { Drive1.SetDrive(StartDrive); });
  fallingBack_ = false;
}

void Form1::Dir1_Change() {
  // A folder gone in the meantime: RefreshLists moves on from it.
  platform::IgnoreFailure([&] { File1.SetPath(Dir1.Path()); });
  RefreshLists();
}

void Form1::File1_Click() {
  MMControl1.SetCommand(QStringLiteral("Close"));
  UpdateCurrentFile();
  SizeSettled = false;
  ShowFile();
}

void Form1::Nonfil_idm_Click() {
  const bool allFiles = !Nonfil_idm.Checked();
  Nonfil_idm.SetChecked(allFiles);
  platform::IgnoreFailure(
      [&] { File1.SetPattern(allFiles ? QStringLiteral("*.*") : settings_.FilterPattern); });
  RefreshLists();
}

// Shows the drive list's drive in the directory list: its current directory,
// or, where that has gone, the nearest folder above it that is still there.
bool Form1::ShowDrivesDirectory() {
  try {
    Dir1.SetPath(Drive1.Drive());
    return true;
  } catch (const platform::Error& e) {
    if (e.number() != platform::kErrPathNotFound) return false;  // the drive is not ready
  }
  try {
    QString dir = drives_.CurrentDirectory(Drive1.Drive());
    while (dir.size() > 3) {
      dir.truncate(std::max<qsizetype>(dir.lastIndexOf(kBackslash), 3));  // "c:\" at the root
      try {
        Dir1.SetPath(dir);
        return true;
      } catch (const platform::Error&) {
      }
    }
  } catch (const platform::Error&) {
    // The drive is no longer mapped.
  }
  return false;
}

// Re-reading a list whose directory has gone fails; the steps after it put
// the lists somewhere that can be shown.
void Form1::RefreshLists() {
  Picture1.DropDecoded();  // another folder or filter: what was decoded ahead is of no use
  LastShownIndex = -1;
  platform::IgnoreFailure([&] { Drive1.Refresh(); });
  platform::IgnoreFailure([&] { Dir1.Refresh(); });
  platform::IgnoreFailure([&] { File1.Refresh(); });
  if (!ShowDrivesDirectory()) FallBackToStartDrive();
  platform::IgnoreFailure([&] { File1.SetPath(Dir1.Path()); });
  File1.SetFileName(QString());
  if (File1.ListCount() > 0) File1.SetListIndex(0);
  UpdateCurrentFile();
  ShowFile();
  WatchShownPlaces();
}

void Form1::UpdateCurrentFile() {
  QString dir = File1.Path();
  if (dir.endsWith(kBackslash)) dir = dir.left(2);
  settings_.CurrentDir = dir;
  settings_.CurrentName = File1.FileName();
  settings_.CurrentFile = dir + kBackslash + settings_.CurrentName;
  if (settings_.CurrentName.isEmpty()) {
    settings_.CurrentExt.clear();
    return;
  }
  settings_.CurrentExt = ExtensionOf(settings_.CurrentFile);
}

// Names keep their case on disk; the extension is held in lower case, so
// that every test of it ("bmp", "exe") is blind to case.
QString Form1::ExtensionOf(const QString& file) {
  const QString last4 = file.right(4);
  const qsizetype dot = last4.indexOf(QLatin1Char('.'));
  return (dot < 0 ? last4 : last4.mid(dot + 1)).toLower();
}
