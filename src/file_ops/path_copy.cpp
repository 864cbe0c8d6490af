// "CBｺﾋﾟｰ": the path of the selected file to the clipboard.
#include "main_window/form1.h"
#include "platform/ui/clipboard.h"
#include "settings/settings_store.h"

// The DOS path as the program shows it, as text only: a second, host-path
// format (text/uri-list) would make programs that prefer it paste another
// text than the one the user asked for. With no file selected the path is
// the folder and a backslash ("c:\" at a root).
void Form1::CBCopy_idm_Click() {
  UpdateCurrentFile();
  platform::ClipboardClear();
  platform::ClipboardSetText(settings_.CurrentFile);
}
