#pragma once

#include <QString>

#include "platform/controls/command_button.h"
#include "platform/controls/form_window.h"
#include "platform/controls/panel_3d.h"
#include "platform/controls/text_box.h"

class SettingsStore;
class QWidget;

// The name input dialog, Form4: one line of text, OK and Cancel. It knows
// nothing of files; it hands the text back through the store's InputResult
// (OK) or sets DialogCancelled to 1 (Cancel, or a close by the desktop).
//
// Each object is one loading of the form, made from its stored definition
// (caption "ﾃﾞｨﾚｸﾄﾘ", empty text) and discarded with it. The caller sets
// DialogCancelled to 0, makes the dialog, sets its caption and perhaps the
// text, and calls Form.ShowModal(), which returns once OK or Cancel has
// unloaded it.
class NameInputDialog {
  SettingsStore& settings_;

 public:
  // owner: the window the dialog is modal over.
  NameInputDialog(SettingsStore& settings, QWidget* owner);
  NameInputDialog(const NameInputDialog&) = delete;
  NameInputDialog& operator=(const NameInputDialog&) = delete;

  // Event handlers.
  void Command1_Click();  // OK
  void Command2_Click();  // Cancel
  void Text1_KeyPress(int& KeyAscii);
  void Text1_GotFocus();
  void Form_Unload();  // the desktop closed it: counts as Cancel

  platform::FormWindow Form;
  platform::Panel3D Panel3D1{Form.client()};
  platform::TextBox Text1{Panel3D1.container(), platform::PaneLines::Single};
  platform::CommandButton Command1{Panel3D1.container()};  // "OK"
  platform::CommandButton Command2{Panel3D1.container()};  // "ｷｬﾝｾﾙ"

 private:
  void DefineForm();
  void ConnectEvents();
};
