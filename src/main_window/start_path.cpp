// The place named on the command line ("quorvin PATH", and a file manager's
// "Open with"): a file selected and shown in its folder, a folder opened.

#include <QFileInfo>

#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/ui/ui_services.h"

// After Form_Load. A place outside every drive gets a drive of its own for
// this run; one that does not exist or cannot be shown is reported, and the
// lists stay where the normal start put them.
void Form1::OpenStartPath(const QString& hostPath) {
  const QFileInfo info(hostPath);
  const QString host = info.absoluteFilePath();
  bool shown = false;
  if (info.exists()) {
    if (drives_.DosPath(host).isEmpty() &&
        !drives_.AddSessionDrive(info.isDir() ? host : info.absolutePath()).isEmpty()) {
      platform::IgnoreFailure([&] { Drive1.Refresh(); });
    }
    shown = ShowHostPlace(host, true);
  }
  if (!shown) ui_.ErrorBox(QStringLiteral("指定された場所を開けません: ") + hostPath);
}
