#include "dialogs/inputbox.h"

#include <QColor>
#include <QWidget>

#include "platform/ui/classic_colors.h"
#include "settings/settings_store.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;

}  // namespace

NameInputDialog::NameInputDialog(SettingsStore& settings, QWidget* owner)
    : settings_(settings), Form(platform::FormWindow::kFixedDouble, owner) {
  DefineForm();
  ConnectEvents();
}

// The stored definition, in twips; the panel's children are placed on it.
void NameInputDialog::DefineForm() {
  Form.SetCaption(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"));
  Form.SetBackColor(platform::kLightGrey);
  Form.SetLeft(1110);
  Form.SetTop(4470);
  Form.SetWidth(2025);
  Form.SetHeight(1515);
  Panel3D1.Move(120, 120, 1815, 1335);
  Text1.Move(120, 120, 1575, 405);
  Command1.Move(120, 720, 735, 375);
  Command1.SetCaption(QStringLiteral("OK"));
  Command2.Move(960, 720, 735, 375);
  Command2.SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
  QWidget::setTabOrder(Text1.widget(), Command1.widget());
  QWidget::setTabOrder(Command1.widget(), Command2.widget());
  Text1.SetFocus();
}

void NameInputDialog::ConnectEvents() {
  QObject::connect(&Command1, &platform::CommandButton::Click, &Form, [this] { Command1_Click(); });
  QObject::connect(&Command2, &platform::CommandButton::Click, &Form, [this] { Command2_Click(); });
  QObject::connect(&Text1, &platform::TextBox::KeyPress, &Form,
                   [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); });
  QObject::connect(&Text1, &platform::TextBox::GotFocus, &Form, [this] { Text1_GotFocus(); });
  QObject::connect(&Form, &platform::FormWindow::Unload, &Form, [this] { Form_Unload(); });
}

void NameInputDialog::Command1_Click() {
  settings_.InputResult = Text1.Text();
  Form.Close();
}

void NameInputDialog::Command2_Click() {
  settings_.DialogCancelled = 1;
  Form.Close();
}

// The name proposed is selected as the box takes the focus, so typing
// replaces it; a click into the box then places the caret.
void NameInputDialog::Text1_GotFocus() {
  Text1.SetSelStart(0);
  Text1.SetSelLength(static_cast<int>(Text1.Text().size()));
}

// Enter and Escape only move the focus; the buttons close the dialog.
void NameInputDialog::Text1_KeyPress(int& KeyAscii) {
  if (KeyAscii == kEnter) {
    KeyAscii = 0;
    Command1.SetFocus();
  } else if (KeyAscii == kEscape) {
    KeyAscii = 0;
    Command2.SetFocus();
  }
}

void NameInputDialog::Form_Unload() { settings_.DialogCancelled = 1; }
