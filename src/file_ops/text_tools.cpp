// The text tool buttons "Sw", "Nw", "Ac", "Ct" and "Pt" (Command11 to 15):
// the arrangement of the text panes and the second pane's text.
#include "main_window/form1.h"
#include "platform/ui/clipboard.h"
#include "settings/settings_store.h"

// "Sw": Text1 alone, both panes, Text2 alone, and round again.
void Form1::Command11_Click() {
  settings_.TextLayout = settings_.TextLayout == SettingsStore::kLayoutFirst  ? SettingsStore::kLayoutBoth
                         : settings_.TextLayout == SettingsStore::kLayoutBoth ? SettingsStore::kLayoutSecond
                                                                              : SettingsStore::kLayoutFirst;
  UpdateEditButtons();
  ShowPanes();
}

// "Nw"
void Form1::Command12_Click() { Text2.SetText(QString()); }

// "Ac"
void Form1::Command13_Click() { Text2.SetText(Text1.Text()); }

// "Ct": with nothing selected the clipboard's text becomes empty.
void Form1::Command14_Click() {
  platform::ClipboardSetText(Text2.SelText());
  Text2.SetSelText(QString());
}

// "Pt": a clipboard without text pastes the empty text, deleting the selection.
void Form1::Command15_Click() { Text2.SetSelText(platform::ClipboardGetText()); }
