// "Cp" and "Rn" of the selected file, and the steps all five file commands
// share: the name input dialog, going to a directory, showing the directory a
// command changed, and the failure branch.

#include "dialogs/inputbox.h"
#include "file_ops/file_names.h"
#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/file_copy.h"
#include "platform/core/file_operations.h"
#include "platform/ui/copy_progress.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

constexpr int kHideReadOnly = 4;
constexpr int kPathMustExist = 2048;

}  // namespace

// The calling sequence of the name input dialog: a fresh form each time.
void Form1::ShowNameInput(const QString& caption, const QString& proposed) {
  settings_.DialogCancelled = 0;
  NameInputDialog Form4(settings_, Form.widget());
  Form4.Form.SetCaption(caption);
  Form4.Text1.SetText(proposed);
  Form4.Form.ShowModal();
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
  const auto reread = [](const auto& refresh) {
    try {
      refresh();
    } catch (const platform::Error&) {
    }
  };
  reread([&] { Drive1.Refresh(); });
  reread([&] { Dir1.Refresh(); });
  reread([&] { File1.Refresh(); });
  Drive1.SetDrive(platform::Drives::DriveOf(dosDir));
  Dir1.SetPath(dosDir);
  RefreshLists();
}

void Form1::FileCommandFailed(const QString& message) {
  ui_.Beep();
  ui_.MsgBox(message, platform::kMbIconExclamation, QStringLiteral("エラー"));
}

void Form1::Command2_Click() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentName.isEmpty()) return;
    CMDialog1.SetDialogTitle(QStringLiteral("ファイルのコピー"));
    CMDialog1.SetFilter(QStringLiteral("全てのファイル(*.*)|*.*"));
    CMDialog1.SetFlags(kHideReadOnly | kPathMustExist);
    CMDialog1.SetInitDir(settings_.CurrentDir);
    CMDialog1.SetFileName(settings_.CurrentName);
    CMDialog1.SetCancelError(true);
    CMDialog1.SetAction(platform::CommonDialog::kActionSaveAs);
    const QString chosen = CMDialog1.FileName();
    if (chosen.isEmpty()) return;
    const qsizetype cut = chosen.lastIndexOf(u'\\');
    // The bytes are copied off this thread; what the user does meanwhile
    // waits for the end of the command.
    platform::FileCopy copy(file_ops::HostChildPath(drives_, settings_.CurrentDir, settings_.CurrentName),
                            file_ops::TypedChildPath(drives_, chosen.left(cut), chosen.mid(cut + 1)));
    platform::CopyProgress progress(settings_.CurrentName, Form.widget());
    if (!progress.Run(copy)) return;  // cancelled: the copy is dropped, the target stays
    copy.Finish([this] { return ui_.ConfirmDeleteWithoutTrash(); });
    RefreshLists();
  } catch (const platform::Error& e) {
    if (e.number() != platform::kErrCancel) FileCommandFailed(QStringLiteral("コピーできませんでした"));
  }
}

void Form1::Command4_Click() {
  try {
    UpdateCurrentFile();
    if (settings_.CurrentName.isEmpty()) return;
    ShowNameInput(QStringLiteral("ﾘﾈｰﾑ"), settings_.CurrentName);
    if (settings_.DialogCancelled != 0) return;
    const QString name = settings_.InputResult;
    if (name.isEmpty() || name == settings_.CurrentName) return;
    platform::RenameNoReplace(file_ops::HostChildPath(drives_, settings_.CurrentDir, settings_.CurrentName),
                              file_ops::TypedChildPath(drives_, settings_.CurrentDir, name));
    RefreshLists();
  } catch (const platform::Error&) {
    FileCommandFailed(QStringLiteral("リネームできませんでした"));
  }
}
