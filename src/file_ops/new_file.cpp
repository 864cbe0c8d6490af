// "ﾌｧｲﾙ作成": the placeholder file $temp.txt, one blank, in the current folder.
#include "file_ops/replace_file.h"
#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

void Form1::Dmfile_idm_Click() {
  try {
    UpdateCurrentFile();
    // Exactly one blank: no line end follows it, as none follows the text "Sv" writes.
    file_ops::ReplaceFile(drives_.HostPath(settings_.CurrentDir + QStringLiteral("\\$temp.txt")), " ",
                          [this] { return ui_.ConfirmDeleteWithoutTrash(); });
    RefreshLists();
  } catch (const platform::Error& e) {
    if (e.number() == platform::kErrCancel) return;  // the old file kept, as the user chose
    ui_.ErrorBox(QStringLiteral("ファイルを作成できません"));
  }
}
