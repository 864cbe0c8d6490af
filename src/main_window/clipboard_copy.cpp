// "Cp" (Command10): the selection of a text pane, or the picture shown, to
// the clipboard; and the record of the text pane that had the focus last.
#include "main_window/form1.h"
#include "platform/ui/clipboard.h"
#include "settings/settings_store.h"

void Form1::Command10_Click() {
  if (settings_.ViewKind == SettingsStore::kViewText) {
    // The pane shown alone, or with both shown the pane used last.
    const bool fromText2 =
        settings_.TextLayout == SettingsStore::kLayoutSecond ||
        (settings_.TextLayout == SettingsStore::kLayoutBoth && ActiveTextPane == kPaneText2);
    const QString selected = (fromText2 ? Text2 : Text1).SelText();
    if (!selected.isEmpty()) platform::ClipboardSetText(selected);  // nothing selected: left alone
  } else if (settings_.ViewKind == SettingsStore::kViewPicture) {
    // An icon goes as the bitmap the pane shows, its transparent parts grey.
    if (settings_.CurrentExt == QLatin1String("ico"))
      platform::ClipboardSetData(platform::Picture::FromBitmap(Picture1.Image()));
    else
      platform::ClipboardSetData(Picture1.Picture());
  }
  // Media: nothing to copy.
}

void Form1::Text1_GotFocus() { ActiveTextPane = kPaneText1; }

void Form1::Text2_GotFocus() { ActiveTextPane = kPaneText2; }
