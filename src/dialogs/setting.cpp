// The settings dialog's handlers: loading from the store, the step time's
// label, registering shortcuts, choosing the editor, OK and Cancel.

#include "dialogs/setting.h"

#include <algorithm>

#include "platform/controls/file_list_box.h"
#include "platform/core/error.h"
#include "platform/ui/file_dialog_request.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

QString SecondsText(int tenths) {
  const QString whole = QString::number(tenths / 10);
  return tenths % 10 == 0 ? whole : whole + QLatin1Char('.') + QString::number(tenths % 10);
}

Form3::Form3(SettingsStore& settings, platform::UiServices& ui, platform::Drives& drives,
             const platform::FileListBox& mainFileList, QWidget* owner)
    : settings_(settings), ui_(ui), drives_(drives), mainFileList_(mainFileList), owner_(owner) {
  DefineForm();
  ConnectEvents();
  Form_Load();
}

// Every control event the dialog handles, and its handler.
void Form3::ConnectEvents() {
  auto wire = [this](platform::CommandButton& button, auto handler) {
    QObject::connect(&button, &platform::CommandButton::Click, &Form, handler);
  };
  QObject::connect(&HScroll1, &platform::HScrollBar::Change, &Form, [this] { HScroll1_Change(); });
  Command1.ForEach([&](platform::CommandButton& button) {
    wire(button, [this, index = button.Index()] { Command1_Click(index); });
  });
  wire(Command4, [this] { Command4_Click(); });
  wire(Command2, [this] { Command2_Click(); });
  wire(Command3, [this] { Command3_Click(); });
}

// The first control of the tab order, OK, has the focus when it opens.
void Form3::Show() {
  Command2.SetFocus();
  Form.ShowModal();
}

void Form3::Form_Load() {
  Text1.SetText(settings_.FilterPattern);
  EditorCopy = settings_.EditorPath;
  ShowEditorName();
  Check3D3.SetValue(settings_.StartAllFiles != 0);
  // A stored step time the bar cannot show is shown at the nearest end; the
  // store keeps it unless OK takes the bar's value.
  const int interval = std::clamp<int>(settings_.AutoInterval, HScroll1.Min(), HScroll1.Max());
  HScroll1.SetValue(interval);
  Label1.SetCaption(SecondsText(interval));
  Check3D1.SetValue(settings_.MciTimeFirst != 0);
  Check3D2.SetValue(settings_.AutoImageSize != 0);
  ShortcutCopy = settings_.ShortcutDir;
  for (int i = 0; i < 10; ++i) Text2[i].SetText(settings_.ShortcutCaption[static_cast<size_t>(i)]);
}

void Form3::HScroll1_Change() { Label1.SetCaption(SecondsText(HScroll1.Value())); }

// The main window takes no input while the dialog is open, so every shortcut
// registered in one opening gets the directory its file list showed then.
void Form3::Command1_Click(int Index) {
  if (Index < 0 || Index > 9) return;
  ShortcutCopy[static_cast<size_t>(Index)] = mainFileList_.Path();
}

void Form3::Command4_Click() {
  std::optional<QString> chosen;
  try {
    // The dialog opens where its last use left it.
    chosen = CMDialog1.Choose({
        .action = platform::CommonDialog::kActionOpen,
        .title = QStringLiteral("ﾃｷｽﾄｴﾃﾞｨﾀの選択"),
        .filter = QStringLiteral("EXE File(*.exe)|*.exe"),
        .flags = platform::kOfnHideReadOnly | platform::kOfnPathMustExist,
        .initDir = std::nullopt,
        .fileName = QString(),
    });
  } catch (const platform::Error&) {
    ui_.ErrorBox(QStringLiteral("エディタが見つかりませんでした"));
    return;
  }
  if (!chosen) return;
  EditorCopy = *chosen;
  ShowEditorName();
}

// The editor's file name: what follows the last backslash, all of a path
// without one, nothing after a trailing one.
void Form3::ShowEditorName() {
  Label3.SetCaption(EditorCopy.mid(EditorCopy.lastIndexOf(QLatin1Char('\\')) + 1));
}

void Form3::Command2_Click() {
  settings_.FilterPattern = Text1.Text();
  settings_.StartAllFiles = Check3D3.Value() ? 1 : 0;
  settings_.EditorPath = EditorCopy;
  settings_.AutoInterval = static_cast<int16_t>(HScroll1.Value());
  settings_.MciTimeFirst = Check3D1.Value() ? 1 : 0;
  settings_.AutoImageSize = Check3D2.Value() ? 1 : 0;
  settings_.ShortcutDir = ShortcutCopy;
  for (int i = 0; i < 10; ++i) settings_.ShortcutCaption[static_cast<size_t>(i)] = Text2[i].Text();
  // A failure is told, and the dialog closes all the same: the store holds the new values.
  if (!settings_.SaveSettings()) ui_.ErrorBox(QStringLiteral("ファイルが書き込みできません"));
  Unload();
}

void Form3::Command3_Click() {
  settings_.DialogCancelled = 1;
  Unload();
}
