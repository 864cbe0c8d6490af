// "Cp" and "Rn" of the selected file, and the steps all five file commands
// share: the name input dialog, going to a directory, showing the directory a
// command changed, and the failure branch.

#include "dialogs/inputbox.h"
#include "file_ops/file_names.h"
#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/file_operations.h"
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

void Form1::Command2_Click() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentName.isEmpty()) return;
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
    platform::CopyFileReplacing(file_ops::HostChildPath(drives_, settings_.CurrentDir, settings_.CurrentName),
                                file_ops::TypedChildPath(drives_, chosen->left(cut), chosen->mid(cut + 1)));
    RefreshLists();
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("コピーできませんでした"));
  }
}

void Form1::Command4_Click() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentName.isEmpty()) return;
    const std::optional<QString> name = ShowNameInput(QStringLiteral("ﾘﾈｰﾑ"), settings_.CurrentName);
    if (!name || name->isEmpty() || *name == settings_.CurrentName) return;
    platform::RenameNoReplace(file_ops::HostChildPath(drives_, settings_.CurrentDir, settings_.CurrentName),
                              file_ops::TypedChildPath(drives_, settings_.CurrentDir, *name));
    RefreshLists();
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("リネームできませんでした"));
  }
}
