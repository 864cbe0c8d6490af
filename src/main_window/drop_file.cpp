// A file dropped onto the window from another program: the browser goes to
// its drive and directory and selects it, as a click in the file list would.

#include <sys/stat.h>

#include <QFileInfo>

#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/host_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

bool Listed(const platform::FileListBox& list, const QString& name) {
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.List(i).compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// Refused with a beep while the automatic mode runs (like the shortcuts), and
// for a place outside every drive, which the lists cannot show. A dropped
// folder is opened in the directory list.
void Form1::Form_OLEDragDrop(const QStringList& hostFiles) {
  const QString host = hostFiles.isEmpty() ? QString() : QFileInfo(hostFiles.front()).absoluteFilePath();
  if (settings_.AutoState != 0 || !ShowHostPlace(host, false)) ui_.Beep();
}

// The lists on the drive and folder of a host file, and the file selected
// (which shows it), or on a host folder. A file the filter leaves out is
// listed by switching "ﾌｲﾙﾀなし" on where allowed. False when the place lies
// outside every drive or cannot be shown (gone meanwhile, or left out).
bool Form1::ShowHostPlace(const QString& host, bool unfilterIfNeeded) {
  const QString dos = host.isEmpty() ? QString() : drives_.DosPath(host);
  if (dos.isEmpty()) return false;
  const auto st = platform::HostStat(host);
  const bool folder = st && S_ISDIR(st->st_mode);
  const qsizetype cut = dos.lastIndexOf(QLatin1Char('\\'));
  const QString dir = folder ? dos : dos.left(cut == 2 ? 3 : cut);  // "c:\" at a root
  try {
    drives_.SetCurrentDirectory(dir);  // where the drive list's change opens the drive
    Drive1.SetDrive(platform::Drives::DriveOf(dos));
    Dir1.SetPath(dir);
    if (folder) return true;
    const QString name = dos.mid(cut + 1);
    try {
      File1.SetFileName(name);
    } catch (const platform::Error& e) {
      if (e.number() != platform::kErrFileNotFound) throw;
      RefreshLists();  // a file made since the list was read
      if (unfilterIfNeeded && !Nonfil_idm.Checked() && !Listed(File1, name)) Nonfil_idm_Click();
      File1.SetFileName(name);
    }
    return true;
  } catch (const platform::Error&) {
    return false;
  }
}
