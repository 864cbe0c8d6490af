#pragma once

#include <QString>
#include <array>

#include "platform/controls/check_3d.h"
#include "platform/controls/command_button.h"
#include "platform/controls/common_dialog.h"
#include "platform/controls/control_array.h"
#include "platform/controls/form_window.h"
#include "platform/controls/frame_3d.h"
#include "platform/controls/h_scroll_bar.h"
#include "platform/controls/label.h"
#include "platform/controls/panel_3d.h"
#include "platform/controls/text_box.h"

class QWidget;
class SettingsStore;
namespace platform {
class Drives;
class FileListBox;
class UiServices;
}  // namespace platform

// The settings dialog "設定": the filter, the start-up filter, the editor,
// the automatic mode's step time and options, and the ten shortcuts with
// their captions. Constructing it loads it from the store (Form_Load); Show
// shows it modally over its owner and returns once it is unloaded. Only OK
// copies the edits into the store and saves them; Cancel sets
// DialogCancelled; any other way out copies nothing. One object is one
// loading: make a new one for the next showing.
//
// The handlers live in setting.cpp, the form definition in setting_layout.cpp.
class Form3 {
  // The collaborators come first: the controls are made with them.
  SettingsStore& settings_;
  platform::UiServices& ui_;
  platform::Drives& drives_;
  const platform::FileListBox& mainFileList_;  // the main window's File1
  QWidget* owner_;

 public:
  Form3(SettingsStore& settings, platform::UiServices& ui, platform::Drives& drives,
        const platform::FileListBox& mainFileList, QWidget* owner);
  Form3(const Form3&) = delete;
  Form3& operator=(const Form3&) = delete;

  void Show();
  void Unload() { Form.Close(); }

  // Event handlers.
  void Form_Load();
  void HScroll1_Change();
  void Command1_Click(int Index);
  void Command4_Click();
  void Command2_Click();
  void Command3_Click();

  // Shared routines.
  void ShowEditorName();

  // The working copies, taken from the store at loading, back into it on OK.
  QString EditorCopy;
  std::array<QString, 10> ShortcutCopy;

  platform::FormWindow Form{platform::FormWindow::kFixedDouble, owner_};
  platform::Panel3D Panel3D1{Form.client()};
  platform::Frame3D Frame3D1{Panel3D1.container()};
  platform::TextBox Text1{Frame3D1.container(), platform::PaneLines::Single};
  platform::Frame3D Frame3D5{Panel3D1.container()};
  platform::Check3D Check3D3{Frame3D5.container()};
  platform::Frame3D Frame3D4{Panel3D1.container()};
  platform::Label Label3{Frame3D4.container()};
  platform::CommandButton Command4{Frame3D4.container()};
  platform::Frame3D Frame3D2{Panel3D1.container()};
  platform::Label Label1{Frame3D2.container()};
  platform::Label Label2{Frame3D2.container()};
  platform::HScrollBar HScroll1{Frame3D2.container()};
  platform::Check3D Check3D1{Frame3D2.container()};
  platform::Check3D Check3D2{Frame3D2.container()};
  platform::Frame3D Frame3D3{Panel3D1.container()};
  platform::ControlArray<platform::CommandButton> Command1;  // register shortcut 0..9
  platform::ControlArray<platform::TextBox> Text2;           // caption of shortcut 0..9
  platform::CommandButton Command2{Panel3D1.container()};    // "OK"
  platform::CommandButton Command3{Panel3D1.container()};    // "ｷｬﾝｾﾙ"
  platform::CommonDialog CMDialog1{ui_, drives_};            // chooses the editor

 private:
  // The form definition (setting_layout.cpp).
  void DefineForm();
  void DefineFilterFrames();
  void DefineAutoFrame();
  void DefineShortcutFrame();
  void DefineTabOrder();

  void ConnectEvents();
};

// The step time in seconds as the dialog shows it: tenths of a second with
// one decimal at most and a leading zero ("0.5", "1", "2.5", "10").
QString SecondsText(int tenths);
