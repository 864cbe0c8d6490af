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

// Refused with a beep while the automatic mode runs (like the shortcuts), and
// for a place outside every drive, which the lists cannot show. A dropped
// folder is opened in the directory list.
void Form1::Form_OLEDragDrop(const QStringList& hostFiles) {
  const QString host = hostFiles.isEmpty() ? QString() : QFileInfo(hostFiles.front()).absoluteFilePath();
  const QString dos = host.isEmpty() ? QString() : drives_.DosPath(host);
  if (settings_.AutoState != 0 || dos.isEmpty()) return ui_.Beep();
  const auto st = platform::HostStat(host);
  const bool folder = st && S_ISDIR(st->st_mode);
  const qsizetype cut = dos.lastIndexOf(QLatin1Char('\\'));
  const QString dir = folder ? dos : dos.left(cut == 2 ? 3 : cut);  // "c:\" at a root
  try {
    drives_.SetCurrentDirectory(dir);  // where the drive list's change opens the drive
    Drive1.SetDrive(platform::Drives::DriveOf(dos));
    Dir1.SetPath(dir);
    if (folder) return;
    const QString name = dos.mid(cut + 1);
    try {
      File1.SetFileName(name);
    } catch (const platform::Error& e) {
      if (e.number() != platform::kErrFileNotFound) throw;
      RefreshLists();  // a file made since the list was read
      File1.SetFileName(name);
    }
  } catch (const platform::Error&) {
    ui_.Beep();  // gone meanwhile, or left out by the filter
  }
}
