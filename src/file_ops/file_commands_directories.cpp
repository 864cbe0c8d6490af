// "Del" of the selected file or of the directory shown, "Rd" and "Md".

#include "file_ops/file_names.h"
#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/core/files/file_operations.h"
#include "platform/core/files/trash.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

// Deletes, renames and creates entries on disk for three buttons. Each handler first calls
// UpdateCurrentFile, so it works on what the lists show now, builds host paths with file_ops, and
// re-reads the lists after the change. A platform::Error thrown on the way skips the remaining
// steps and ends in the handler's message box. With a file selected the delete handler takes that
// file, otherwise the directory shown.
void Form1::Command3_Click() {
  try {
    UpdateCurrentFile();
    if (!settings_.CurrentName.isEmpty()) {
      // Into the desktop Trash, where it can be restored from; lost for good
      // only where no Trash takes it and the user says so.
      const QString path = ListedFileHostPath();
      if (platform::MoveToTrash(path) == platform::TrashOutcome::kNoTrash) {
        // A refusal returns before RefreshLists, with the file and the lists as they were.
        if (!ui_.ConfirmDeleteWithoutTrash()) return;
        platform::DeleteWithoutTrash(path);
      }
      RefreshLists();
      return;
    }
    if (ui_.MsgBox(QStringLiteral("ディレクトリを削除してよろしいですか？"),
                   platform::kMbIconExclamation | platform::kMbOkCancel,
                   QStringLiteral("確認")) == platform::kIdCancel)
      return;
    const QString parent = file_ops::ParentText(settings_.CurrentDir);
    if (parent.isEmpty()) return;  // a drive root
    // The 1 skips the backslash: "c:\a\b" has the parent "c:\a", 4 characters, so mid(5) gives
    // "b".
    const QString name = settings_.CurrentDir.mid(parent.size() + 1);
    GoToDirectory(parent);
    platform::RemoveDirectory(file_ops::HostChildPath(drives_, parent, name));
    ShowDirectoryAfterChange(parent);
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("ファイルが消せません"));
  }
}

void Form1::Command5_Click() {
  try {
    UpdateCurrentFile();
    const QString parent = file_ops::ParentText(settings_.CurrentDir);
    if (parent.isEmpty()) return;  // a drive root
    const QString name = settings_.CurrentDir.right(settings_.CurrentDir.size() - parent.size() - 1);
    const std::optional<QString> newName = ShowNameInput(QStringLiteral("ﾘﾈｰﾑﾃﾞｨﾚｸﾄﾘ"), name);
    // The comparison is case-sensitive, so changing "abc" to "ABC" still goes on to the rename.
    if (!newName || newName->isEmpty() || *newName == name) return;
    GoToDirectory(parent);
    const QString renamed = parent + u'\\' + *newName;
    // The old name goes in as listed, while the new one must pass IsPlainName; a bad one throws
    // before anything is renamed.
    platform::RenameNoReplace(file_ops::HostChildPath(drives_, parent, name),
                              file_ops::TypedChildPath(drives_, parent, *newName));
    GoToDirectory(renamed);
    ShowDirectoryAfterChange(renamed);
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("ディレクトリリネームできませんでした"));
  }
}

void Form1::Command6_Click() {
  try {
    UpdateCurrentFile();
    const std::optional<QString> name = ShowNameInput(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"), QString());
    if (!name || name->isEmpty()) return;
    // A typed "a\b" throws here, so one name makes at most one directory.
    platform::MakeDirectory(file_ops::TypedChildPath(drives_, settings_.CurrentDir, *name));
    RefreshLists();
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("ディレクトリが作成できませんでした"));
  }
}
