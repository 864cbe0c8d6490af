// Start-up, the window size modes L, M and S, storing the window rectangle
// with "Sv", and the exit sequence.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "main_window/form1.h"
#include "platform/core/error.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

WindowRect* RectOfMode(SettingsStore& settings) {
  switch (settings.SizeMode) {
    case 0:
      return &settings.RectL;
    case 1:
      return &settings.RectM;
    case 2:
      return &settings.RectS;
    default:
      return nullptr;
  }
}

// A window dragged beyond the 16-bit range of twips (a wide desktop) is kept
// at the nearest value the settings can hold, not wrapped to the far side.
int16_t ToInt16(int twips) {
  return static_cast<int16_t>(
      std::clamp(twips, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()}));
}

}  // namespace

void Form1::Form_Load() {
  Loading = true;
  settings_.LoadSettings();
  ApplyShowHiddenFiles();
  Media1.Update(Mounts1.Mounts());  // RefreshLists shows them in the drive list
  settings_.SizeMode = 1;
  ApplyWindowPos();
  Form.SetLeft(settings_.RectM.Left);
  Form.SetTop(settings_.RectM.Top);
  Form.SetWidth(settings_.RectM.Width);
  Form.SetHeight(settings_.RectM.Height);
  for (int i = 0; i < 10; ++i) Command1[i].SetCaption(settings_.ShortcutCaption[static_cast<size_t>(i)]);
  settings_.TextLayout = SettingsStore::kLayoutFirst;
  SizeSettled = false;
  settings_.AutoState = 0;
  ApplyAutoInterval();
  StartDrive = Drive1.Drive();
  const bool allFiles = settings_.StartAllFiles != 0;
  Nonfil_idm.SetChecked(allFiles);
  try {
    File1.SetPattern(allFiles ? QStringLiteral("*.*") : settings_.FilterPattern);
  } catch (const platform::Error&) {
    // The directory cannot be read; RefreshLists finds a place that can.
  }
  RefreshLists();
  Loading = false;
}

void Form1::ApplyWindowPos() {
  if (Form.WindowState() != platform::FormWindow::kNormal) return;
  const WindowRect* rect = RectOfMode(settings_);
  if (!rect) return;
  Form.SetLeft(rect->Left);
  Form.SetTop(rect->Top);
  Form.SetWidth(rect->Width);
  Form.SetHeight(rect->Height);
  for (int i = 0; i < 3; ++i) Command8[i].SetEnabled(i != settings_.SizeMode);
}

void Form1::SaveWindowPos() {
  if (Form.WindowState() != platform::FormWindow::kNormal) return;
  WindowRect* rect = RectOfMode(settings_);
  if (!rect) return;
  rect->Left = ToInt16(Form.Left());
  rect->Top = ToInt16(Form.Top());
  rect->Width = ToInt16(Form.Width());
  rect->Height = ToInt16(Form.Height());
}

void Form1::Command8_Click(int Index) {
  settings_.SizeMode = static_cast<int16_t>(Index);
  ApplyWindowPos();
}

void Form1::Command9_Click() {
  SaveWindowPos();
  SaveSettings();
}

void Form1::SaveSettings() {
  if (!settings_.SaveSettings()) ui_.ErrorBox(QStringLiteral("ファイルが書き込みできません"));
}

void Form1::End_idm_Click() { RunExitSequence(); }

void Form1::Form_Unload() { RunExitSequence(); }

void Form1::RunExitSequence() {
  Timer1.SetEnabled(false);
  MMControl1.SetCommand(QStringLiteral("Close"));
  if (settings_.AutoImageSize == 0 || settings_.ViewKind != SettingsStore::kViewPicture) SaveWindowPos();
  SaveSettings();
  if (settingsDialog_) settingsDialog_->Unload();
  Form.EndProgram();
}
