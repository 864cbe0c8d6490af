// The place named on the command line ("quorvin PATH", and a file manager's
// "Open with"): a file selected and shown in its folder, a folder opened.

#include <sys/stat.h>

#include <QFileInfo>

#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/core/files/host_file.h"
#include "platform/ui/ui_services.h"

// After Form_Load. A place outside every drive gets a drive of its own for
// this run; one that does not exist or cannot be shown is reported, and the
// lists stay where the normal start put them.
void Form1::OpenStartPath(const QString& hostPath) {
  // By its bytes: a name on the command line need not be UTF-8.
  const QString host = platform::HostAbsolutePath(hostPath);
  bool shown = false;
  if (const std::optional<struct stat> st = platform::HostStat(host)) {
    if (drives_.DosPath(host).isEmpty() &&
        !drives_.AddSessionDrive(S_ISDIR(st->st_mode) ? host : QFileInfo(host).path()).isEmpty()) {
      platform::IgnoreFailure([&] { Drive1.Refresh(); });
    }
    shown = ShowHostPlace(host, true);
  }
  if (!shown) ui_.ErrorBox(QStringLiteral("指定された場所を開けません: ") + hostPath);
}
