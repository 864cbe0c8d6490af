// The menu items "設定" and "About": the settings dialog and the About box,
// each loaded afresh and shown modally.

#include "dialogs/about.h"
#include "main_window/form1.h"
#include "settings/settings_store.h"

void Form1::Setting_idm_Click() {
  settings_.DialogCancelled = 0;
  settingsDialog_ = std::make_unique<Form3>(settings_, ui_, drives_, File1, Form.widget());
  settingsDialog_->Show();
  settingsDialog_.reset();
  if (Form.IsEnded()) return;  // the program ended while the dialog was open
  if (settings_.DialogCancelled != 0) return;
  ApplyAutoInterval();
  for (int i = 0; i < 10; ++i) Command1[i].SetCaption(settings_.ShortcutCaption[static_cast<size_t>(i)]);
  RefreshLists();
}

void Form1::About_idm_Click() {
  About_frm box(Form.widget());
  box.Show();
}
