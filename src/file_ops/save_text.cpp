// "Sv" (Command16): the second text pane saved to a file chosen in the
// save-as dialog.
#include "file_ops/replace_file.h"
#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/core/encoding/iconv_codec.h"
#include "platform/ui/file_dialog_request.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

// The text in the encoding of the file shown last, UTF-8 where that encoding
// cannot hold it. Where the bytes of that file decode to exactly this text
// they are written as they are: CP932 has two codes for some characters, and
// a file saved unchanged must not change a byte.
QByteArray BytesToSave(const QString& text, const platform::TextEncoding& shown,
                       const QByteArray& shownBytes) {
  const std::optional<QByteArray> encoded = platform::EncodeText(text, shown);
  if (!encoded) return *platform::EncodeText(text, platform::Utf8Encoding());
  if (*encoded != shownBytes && !shown.byteOrderMark &&
      platform::IconvDecodeStrictly(shown.name, shownBytes, platform::InputEnd::kComplete) == text)
    return shownBytes;
  return *encoded;
}

}  // namespace

void Form1::Command16_Click() {
  try {
    const QString text = Text2.Text();
    if (text.isEmpty()) return;
    // The dialog keeps the title of its last use.
    const std::optional<QString> chosen = CMDialog1.Choose({
        .action = platform::CommonDialog::kActionSaveAs,
        .title = std::nullopt,
        .filter = QStringLiteral("TXT File(*.txt)|*.txt"),
        .flags = platform::kOfnHideReadOnly | platform::kOfnPathMustExist,
        .initDir = settings_.CurrentDir,
        .fileName = settings_.CurrentName.isEmpty() ? QStringLiteral("$temp.txt") : settings_.CurrentName,
    });
    if (!chosen) return;
    file_ops::ReplaceFile(drives_.HostPath(*chosen), BytesToSave(text, ShownTextEncoding, ShownTextBytes),
                          [this] { return ui_.ConfirmDeleteWithoutTrash(); });
    Dir1.Refresh();
    File1.Refresh();
    if (File1.ListCount() > 0) File1.SetListIndex(0);  // shows it, as a click would
  } catch (const platform::Error& e) {
    if (e.number() == platform::kErrCancel) return;  // the old file kept, as the user chose
    ui_.ErrorBox(QStringLiteral("ファイルが書き込みできません"));
  }
}
