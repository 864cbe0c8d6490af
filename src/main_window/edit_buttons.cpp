// The enabling rule of the text tool buttons "Cp" to "Sv" (Command10 to 16).
#include "main_window/form1.h"
#include "settings/settings_store.h"

void Form1::UpdateEditButtons() {
  if (settings_.ViewKind == SettingsStore::kViewMedia) return;  // the buttons stay as they were
  const bool textTools = settings_.ViewKind == SettingsStore::kViewText;
  const bool secondPane = textTools && settings_.TextLayout != SettingsStore::kLayoutFirst;
  Command10.SetEnabled(true);
  Command11.SetEnabled(textTools);
  for (platform::CommandButton* b : {&Command12, &Command13, &Command14, &Command15, &Command16})
    b->SetEnabled(secondPane);
}
