// The enabling rule of the text tool buttons "Cp" to "Sv" (Command10 to 16).
#include "main_window/form1.h"
#include "settings/settings_store.h"

void Form1::UpdateEditButtons() {
  const int viewKind = settings_.ViewKind;
  if (viewKind == 2) return;  // media: the buttons stay as they were
  const bool textTools = viewKind == 0;
  const bool secondPane = textTools && settings_.TextLayout != 0;
  Command10.SetEnabled(true);
  Command11.SetEnabled(textTools);
  for (platform::CommandButton* b : {&Command12, &Command13, &Command14, &Command15, &Command16})
    b->SetEnabled(secondPane);
}
