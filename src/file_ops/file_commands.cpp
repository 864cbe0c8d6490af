// "Cp" and "Rn" of the selected file, and the steps all five file commands
// share: the name input dialog, going to a directory, showing the directory a
// command changed, the check that a listed file is a file still, and the
// failure branch.

#include <sys/stat.h>

#include "dialogs/inputbox.h"
#include "file_ops/file_names.h"
#include "main_window/form1.h"
#include "platform/controls/copy_progress.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/core/files/file_copy.h"
#include "platform/core/files/file_operations.h"
#include "platform/core/files/host_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

// The calling sequence of the name input dialog: a fresh form each time. The
// dialog still hands its answer over through the store's InputResult and
// DialogCancelled; the text typed comes back, nothing when it was cancelled.
std::optional<QString> Form1::ShowNameInput(const QString& caption, const QString& proposed) {
  settings_.DialogCancelled = 0;
  NameInputDialog Form4(settings_, Form.widget());
  Form4.Form.SetCaption(caption);
  Form4.Text1.SetText(proposed);
  Form4.Form.ShowModal();
  if (settings_.DialogCancelled != 0) return std::nullopt;
  return settings_.InputResult;
}

// Makes the directory's drive the current drive and the directory (its root
// for a drive alone) that drive's current directory.
void Form1::GoToDirectory(const QString& dosDir) {
  drives_.SetCurrentDrive(platform::Drives::DriveOf(dosDir));
  drives_.SetCurrentDirectory(dosDir);
}

// After a directory command: the lists re-read, on the directory's drive and
// the directory, then RefreshLists. The lists may still stand on a directory
// that is gone; the settings below move them on.
void Form1::ShowDirectoryAfterChange(const QString& dosDir) {
  // A list whose folder has gone fails to re-read; the steps after it put the
  // lists somewhere that can be shown.
  platform::IgnoreFailure([&] { Drive1.Refresh(); });
  platform::IgnoreFailure([&] { Dir1.Refresh(); });
  platform::IgnoreFailure([&] { File1.Refresh(); });
  Drive1.SetDrive(platform::Drives::DriveOf(dosDir));
  Dir1.SetPath(dosDir);
  RefreshLists();
}

// The host path of the file selected in the list, checked to be a regular
// file still (or a link to one): a name another program has turned into a
// folder, a link to one, a FIFO or a device since the list was read is not
// acted on. The lists are read again and Error 75 thrown, for the command's
// own message. A name that is gone is left to the command to fail on.
QString Form1::ListedFileHostPath() {
  const QString host = file_ops::HostChildPath(drives_, settings_.CurrentDir, settings_.CurrentName);
  const auto st = platform::HostLstat(host);
  if (!st || S_ISREG(st->st_mode)) return host;
  if (const auto target = platform::HostStat(host);
      S_ISLNK(st->st_mode) && target && S_ISREG(target->st_mode))
    return host;
  platform::IgnoreFailure([&] { RefreshLists(); });  // the command fails all the same
  throw platform::Error(platform::kErrPathFileAccess, QStringLiteral("No longer a file: %1").arg(host));
}

void Form1::Command2_Click() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentName.isEmpty()) return;
    ListedFileHostPath();
    const std::optional<QString> chosen = CMDialog1.Choose({
        .action = platform::CommonDialog::kActionSaveAs,
        .title = QStringLiteral("ファイルのコピー"),
        .filter = QStringLiteral("全てのファイル(*.*)|*.*"),
        .flags = platform::kOfnHideReadOnly | platform::kOfnPathMustExist,
        .initDir = settings_.CurrentDir,
        .fileName = settings_.CurrentName,
    });
    if (!chosen) return;
    const qsizetype cut = chosen->lastIndexOf(u'\\');
    const QString target = file_ops::TypedChildPath(drives_, chosen->left(cut), chosen->mid(cut + 1));
    // The bytes are copied off this thread; what the user does meanwhile
    // waits for the end of the command.
    platform::FileCopy copy(ListedFileHostPath(), target);
    platform::CopyProgress progress(settings_.CurrentName, Form.widget());
    if (!progress.Run(copy)) return;  // cancelled: the copy is dropped, the target stays
    copy.Finish([this] { return ui_.ConfirmDeleteWithoutTrash(); });
    RefreshLists();
  } catch (const platform::Error& e) {
    // 32755: the user kept the file no Trash could take.
    if (e.number() != platform::kErrCancel) ui_.ErrorBox(QStringLiteral("コピーできませんでした"));
  }
}

void Form1::Command4_Click() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentName.isEmpty()) return;
    ListedFileHostPath();
    const std::optional<QString> name = ShowNameInput(QStringLiteral("ﾘﾈｰﾑ"), settings_.CurrentName);
    if (!name || name->isEmpty() || *name == settings_.CurrentName) return;
    const QString target = file_ops::TypedChildPath(drives_, settings_.CurrentDir, *name);
    platform::RenameNoReplace(ListedFileHostPath(), target);
    RefreshLists();
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("リネームできませんでした"));
  }
}
