// The directory shortcuts: the ten buttons Command1 take the drive, directory
// and file lists to their stored directories.

#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

void Form1::Command1_Click(int Index) {
  if (settings_.AutoState != 0) {
    ui_.Beep();
    return;
  }
  const QString before = File1.Path();
  try {
    if (Index >= 0 && Index <= 9) {
      const QString& target = settings_.ShortcutDir[static_cast<size_t>(Index)];
      // An empty text names no directory; the file list would take it for the current one.
      if (target.isEmpty()) throw platform::Error(platform::kErrPathNotFound, QStringLiteral("No directory"));
      File1.SetPath(target);
    }
    const QString dir = File1.Path();
    const QString drive = dir.left(2);
    drives_.SetCurrentDrive(drive);
    drives_.SetCurrentDirectory(dir);
    Drive1.SetDrive(drive);
    Dir1.SetPath(dir);
    RefreshLists();
  } catch (const platform::Error&) {
    // What was done before the failure stays done; only the file list goes back.
    ui_.ErrorBox(QStringLiteral("ディレクトリが見つかりません"));
    // The directory it showed has gone too; it keeps what it lists.
    platform::IgnoreFailure([&] { File1.SetPath(before); });
  }
}
