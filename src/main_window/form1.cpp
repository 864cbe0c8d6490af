/*
 * Builds the main window and ties its controls to the handlers that the other Form1 sources
 * implement. The constructor creates the button arrays, runs the Define steps and connects the
 * events last, so the connections find their buttons in place. From then on control arrives
 * through Qt signals: plain events pass through Wire, button arrays through WireArray with the
 * button's index, and signals whose argument the handler needs through their own lambdas.
 */
#include "main_window/form1.h"

#include <QMenu>
#include <memory>

#include "platform/core/drives/drives.h"
#include "platform/core/drives/windows_directory.h"

namespace {

// The window's controls raise their events only to the window's handlers:
// a connection's context is the window, so none outlives it.
template <typename Sender, typename Signal>
void Wire(Form1& form, Sender& sender, Signal signal, void (Form1::*handler)()) {
  // The lambda takes no parameters, so Qt drops whatever the signal carries; a handler that needs
  // the value cannot be connected this way.
  QObject::connect(&sender, signal, &form.Form, [&form, handler] { (form.*handler)(); });
}

void WireArray(Form1& form, platform::ControlArray<platform::CommandButton>& array,
               void (Form1::*handler)(int)) {
  array.ForEach([&](platform::CommandButton& button) {
    // The index is read once, at connection time, and copied into the lambda, so the handler gets
    // the number the button had then.
    QObject::connect(&button, &platform::CommandButton::Click, &form.Form,
                     [&form, handler, index = button.Index()] { (form.*handler)(index); });
  });
}

void MakeArray(platform::ControlArray<platform::CommandButton>& array, int count, QWidget* container) {
  // Indexes start at 0 and end at count - 1; the array takes over each button through its
  // unique_ptr.
  for (int i = 0; i < count; ++i) array.Add(std::make_unique<platform::CommandButton>(container, i));
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// Form.widget() is called for ReadProgress1, so Form has to be declared ahead of it.
Form1::Form1(SettingsStore& settings, platform::UiServices& ui, platform::Drives& drives)
    : settings_(settings),
      ui_(ui),
      drives_(drives),
      Media1(drives, platform::WindowsDirectory()),
      ReadProgress1(drives.Listings(), Form.widget(), [this](const QString& hostDir) {
        // A host directory outside the mapped drives has no DOS path; its host path is given
        // instead of an empty text.
        const QString dos = drives_.DosPath(hostDir);
        return dos.isEmpty() ? hostDir : dos;
      }) {
  // These counts are relied on elsewhere: Setting_idm_Click captions Command1 from 0 to 9, and
  // Command7_Click uses its index as the row of a two-row table.
  MakeArray(Command1, 10, Form.client());
  MakeArray(Command7, 2, Form.client());
  MakeArray(Command8, 3, Form.client());
  DefineWindow();
  DefineMenus();
  DefineShortcutButtons();
  DefineButtonColumn();
  DefineFileButtons();
  DefineLists();
  DefineMediaControl();
  DefineTimer();
  DefineViewPanes();
  DefineTabOrder();
  // WireArray visits only the buttons already in an array, so this has to follow the MakeArray
  // calls.
  ConnectEvents();
}

// Every control event the window handles, and its handler.
void Form1::ConnectEvents() {
  Wire(*this, Form, &platform::FormWindow::Unload, &Form1::Form_Unload);
  Wire(*this, Form, &platform::FormWindow::Resize, &Form1::Form_Resize);
  QObject::connect(&Text2, &platform::TextBox::KeyPress, &Form,
                   [this](int& KeyAscii) { Text2_KeyPress(KeyAscii); });
  WireArray(*this, Command7, &Form1::Command7_Click);
  WireArray(*this, Command8, &Form1::Command8_Click);
  Wire(*this, Command9, &platform::CommandButton::Click, &Form1::Command9_Click);
  Wire(*this, End_idm, &platform::MenuItem::Click, &Form1::End_idm_Click);
  Wire(*this, Drive1, &platform::DriveListBox::Change, &Form1::Drive1_Change);
  Wire(*this, Dir1, &platform::DirListBox::Change, &Form1::Dir1_Change);
  Wire(*this, File1, &platform::FileListBox::Click, &Form1::File1_Click);
  // Qt runs the slots of a signal in the order they were connected, so File1_Click has shown the
  // file before the watch moves to it. A direct call of File1_Click does not reach this second
  // slot, which is why FollowDisk calls WatchShownPlaces itself.
  Wire(*this, File1, &platform::FileListBox::Click, &Form1::WatchShownPlaces);  // after the handler
  Wire(*this, Nonfil_idm, &platform::MenuItem::Click, &Form1::Nonfil_idm_Click);
  Wire(*this, Timer1, &platform::Timer::Tick, &Form1::Timer1_Timer);
  Wire(*this, Command10, &platform::CommandButton::Click, &Form1::Command10_Click);
  Wire(*this, Picture1, &platform::PictureBox::Loaded, &Form1::Picture1_Loaded);
  Wire(*this, Text1, &platform::TextBox::GotFocus, &Form1::Text1_GotFocus);
  Wire(*this, Text2, &platform::TextBox::GotFocus, &Form1::Text2_GotFocus);
  QObject::connect(&Form, &platform::FormWindow::OLEDragDrop, &Form,
                   [this](const QStringList& hostFiles) { Form_OLEDragDrop(hostFiles); });
  // The handlers of Command3, Command5 and Command6 do not test for the automatic mode; they rely
  // on UpdateAutoControls disabling their buttons while it runs.
  Wire(*this, Command2, &platform::CommandButton::Click, &Form1::Command2_Click);
  Wire(*this, Command3, &platform::CommandButton::Click, &Form1::Command3_Click);
  Wire(*this, Command4, &platform::CommandButton::Click, &Form1::Command4_Click);
  Wire(*this, Command5, &platform::CommandButton::Click, &Form1::Command5_Click);
  Wire(*this, Command6, &platform::CommandButton::Click, &Form1::Command6_Click);
  Wire(*this, Command11, &platform::CommandButton::Click, &Form1::Command11_Click);
  Wire(*this, Command12, &platform::CommandButton::Click, &Form1::Command12_Click);
  Wire(*this, Command13, &platform::CommandButton::Click, &Form1::Command13_Click);
  Wire(*this, Command14, &platform::CommandButton::Click, &Form1::Command14_Click);
  Wire(*this, Command15, &platform::CommandButton::Click, &Form1::Command15_Click);
  Wire(*this, Command16, &platform::CommandButton::Click, &Form1::Command16_Click);
  Wire(*this, CBCopy_idm, &platform::MenuItem::Click, &Form1::CBCopy_idm_Click);
  Wire(*this, Dmfile_idm, &platform::MenuItem::Click, &Form1::Dmfile_idm_Click);
  Wire(*this, File1, &platform::FileListBox::DblClick, &Form1::File1_DblClick);
  Wire(*this, Exted_idm, &platform::MenuItem::Click, &Form1::Exted_idm_Click);
  for (platform::TextBox* pane : {&Text1, &Text2})
    QObject::connect(pane, &platform::TextBox::ContextMenu, &Form,
                     [this](QMenu* menu) { TextPane_ContextMenu(menu); });
  WireArray(*this, Command1, &Form1::Command1_Click);
  Wire(*this, Setting_idm, &platform::MenuItem::Click, &Form1::Setting_idm_Click);
  Wire(*this, About_idm, &platform::MenuItem::Click, &Form1::About_idm_Click);
  // A change on disk and a refresh asked for from the list menu both end in FollowDisk, so they
  // keep the selection by the same rules.
  Wire(*this, Watcher1, &platform::DiskWatcher::Change, &Form1::Watcher1_Change);
  Wire(*this, Mounts1, &platform::MountWatcher::Change, &Form1::Mounts1_Change);
  Wire(*this, ListMenu1, &platform::ListMenu::Refresh, &Form1::ListMenu1_Refresh);
  Wire(*this, ListMenu1, &platform::ListMenu::ShowHidden, &Form1::ListMenu1_ShowHidden);
}
