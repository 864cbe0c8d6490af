#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "dialogs/setting.h"
#include "platform/controls/command_button.h"
#include "platform/controls/common_dialog.h"
#include "platform/controls/control_array.h"
#include "platform/controls/dir_list_box.h"
#include "platform/controls/disk_watcher.h"
#include "platform/controls/drive_list_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/folder_read_progress.h"
#include "platform/controls/form_window.h"
#include "platform/controls/label.h"
#include "platform/controls/list_menu.h"
#include "platform/controls/media_control.h"
#include "platform/controls/menu_item.h"
#include "platform/controls/mount_watcher.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/text_box.h"
#include "platform/controls/timer.h"
#include "platform/core/drives/media_drives.h"
#include "platform/text/text_codec.h"
#include "platform/text/text_head_reader.h"

class QMenu;
class SettingsStore;
namespace platform {
class Drives;
class UiServices;
}  // namespace platform

// The main window: every control and menu item of the form under its own
// name, the window's own variables, and the handlers of its events as member
// functions named after the control and the event. The handlers live in one
// file per concern:
//   form1.cpp          construction and the event wiring (ConnectEvents)
//   form1_layout.cpp   the form definition: design places, captions, fonts, tab order
//   window_modes.cpp   start-up, the size modes L, M and S, "Sv", the exit
//   browser.cpp        the drive, directory and file lists and the current file
//   disk_follow.cpp    the lists following changes on the disk, F5 and the
//                      lists' context menu, hidden files shown or not
//   media.cpp          mounted media as drives
//   viewer.cpp         showing the selected file, its text encoding or hex
//                      dump chosen by hand, decoding the next pictures
//                      ahead, the line cut of Text2
//   pane_layout.cpp    which panes show, their places, fitting the window
//   edit_buttons.cpp   the enabling of the text tool buttons
//   auto_mode.cpp      the automatic mode: Command7, Timer1
//   clipboard_copy.cpp "Cp": a text pane's selection or the picture to the
//                      clipboard, and the record of the text pane used last
//   drop_file.cpp      a file dropped onto the window from another program
//   start_path.cpp     the file or folder named on the command line
//   shortcuts.cpp      the directory shortcuts Command1
//   dialog_menus.cpp   "設定" and "About": the settings dialog and the About box
// and in src/file_ops/:
//   text_tools.cpp     "Sw", "Nw", "Ac", "Ct", "Pt"
//   save_text.cpp      "Sv": the second text pane to a file
//   path_copy.cpp      "CBｺﾋﾟｰ": the selected file's path to the clipboard
//   new_file.cpp       "ﾌｧｲﾙ作成": the placeholder file $temp.txt
//   launch.cpp         starting a file's program, and the editor
//   file_commands*.cpp "Cp", "Del", "Rn", "Rd", "Md": copy, delete and rename
//                      files, rename, remove and make directories
//
// Controls are declared in the order of the form definition; the menu items
// in menu order, each under the menu it belongs to. The window is declared
// first, so that it outlives every control on it.
class Form1 {
  // The collaborators come first: the controls are made with them.
  SettingsStore& settings_;
  platform::UiServices& ui_;
  platform::Drives& drives_;

 public:
  Form1(SettingsStore& settings, platform::UiServices& ui, platform::Drives& drives);
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // The program's start: Form_Load's steps up to the lists, the window
  // shown, and then, once it is on the screen, the lists read and the first
  // file shown (ReadStartLists). A large start folder so keeps the window
  // from appearing no longer than a small one; the user's input waits for
  // the filled lists.
  void StartUp(const QString& startPath = QString());

  // Event handlers.
  void Form_Load();
  void Form_Unload();
  void Command8_Click(int Index);
  void Command9_Click();
  void End_idm_Click();
  void Drive1_Change();
  void Dir1_Change();
  void File1_Click();
  void Nonfil_idm_Click();
  void Form_Resize();
  void Text2_KeyPress(int& KeyAscii);
  void Command7_Click(int Index);
  void Timer1_Timer();
  void Command10_Click();
  void Picture1_Loaded();  // a picture decoded on a worker thread is ready (or failed)
  void Text1_GotFocus();
  void Text2_GotFocus();
  void Form_OLEDragDrop(const QStringList& hostFiles);
  void OpenStartPath(const QString& hostPath);  // the command line's PATH, after Form_Load
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command11_Click();
  void Command12_Click();
  void Command13_Click();
  void Command14_Click();
  void Command15_Click();
  void Command16_Click();
  void CBCopy_idm_Click();
  void Dmfile_idm_Click();
  void File1_DblClick();
  void Exted_idm_Click();
  void TextPane_ContextMenu(QMenu* menu);  // Text1's and Text2's
  void Command1_Click(int Index);
  void Setting_idm_Click();
  void About_idm_Click();
  void Watcher1_Change();
  void ListMenu1_Refresh();
  void ListMenu1_ShowHidden();
  void Mounts1_Change();

  // Shared routines.
  void SaveSettings();  // the store's SaveSettings; a failure beeps and shows the error box
  void ApplyWindowPos();
  void SaveWindowPos();
  void RefreshLists();
  void UpdateCurrentFile();
  // CurrentExt of a file: what follows the first dot of the path's last four
  // characters (all four without a dot), in lower case.
  static QString ExtensionOf(const QString& file);
  void ShowFile();
  void OpenMediaFile(const QString& hostPath);
  void DecodeAhead();  // the next pictures in the direction of stepping, on the worker thread
  void ShowText(const QString& hostPath);
  void ChooseTextEncoding(const QByteArray& encoding);  // empty: detect it
  void ChooseTextView(bool hexDump);                    // "表示": "ﾃｷｽﾄ" or "16進ﾀﾞﾝﾌﾟ"
  void ShowPanes();
  void ArrangePanes();
  QSize PictureBound() const;  // twips: the largest picture a fitted window shows whole
  void UpdateEditButtons();
  void UpdateAutoControls();
  // The lists re-read in place after a change on the disk (see disk_follow.cpp).
  void FollowDisk();
  void WatchShownPlaces();
  void ApplyShowHiddenFiles();
  void ReleaseUnmountedMedia(const QString& chosen);
  void ApplyAutoInterval();  // Timer1's Interval from AutoInterval, within a sound range
  Form3* SettingsDialog() const { return settingsDialog_.get(); }  // null while it is not loaded

  platform::FormWindow Form;

  platform::ControlArray<platform::CommandButton> Command1;  // directory shortcuts 0..9
  platform::ControlArray<platform::CommandButton> Command7;  // automatic mode "⇒", "⇔"
  platform::DriveListBox Drive1{drives_, Form.client()};
  platform::ControlArray<platform::CommandButton> Command8;  // size modes "L", "M", "S"
  platform::DirListBox Dir1{drives_, Form.client(), platform::DirListBox::Contents::kOnRefresh};
  platform::CommandButton Command9{Form.client()};   // "Sv": window position and settings
  platform::CommandButton Command10{Form.client()};  // "Cp": selection or picture to the clipboard
  platform::CommandButton Command11{Form.client()};  // "Sw"
  platform::CommandButton Command12{Form.client()};  // "Nw"
  platform::CommandButton Command13{Form.client()};  // "Ac"
  platform::CommandButton Command14{Form.client()};  // "Ct"
  platform::CommandButton Command15{Form.client()};  // "Pt"
  platform::CommandButton Command16{Form.client()};  // "Sv": the second text pane to a file
  platform::FileListBox File1{drives_, Form.client(), platform::FileListBox::Contents::kOnRefresh};
  platform::CommandButton Command2{Form.client()};  // "Cp": copy the selected file
  platform::CommandButton Command3{Form.client()};  // "Del"
  platform::CommandButton Command4{Form.client()};  // "Rn"
  platform::CommandButton Command5{Form.client()};  // "Rd"
  platform::CommandButton Command6{Form.client()};  // "Md"
  platform::MediaControl MMControl1{Form.client()};
  platform::Timer Timer1;
  platform::CommonDialog CMDialog1{ui_, drives_};  // the file dialogs of the file commands and "Sv"
  platform::PictureBox Picture1{Form.client()};    // the picture shown
  platform::TextBox Text1{Form.client()};          // the text file shown
  platform::TextBox Text2{Form.client()};          // the working text
  platform::PictureBox Picture2{Form.client()};    // the ruler strip
  platform::Label Label1{Picture2.widget()};       // the column ruler

  platform::MenuItem File_idm{Form.menuBar()};
  platform::MenuItem CBCopy_idm{&File_idm};
  platform::MenuItem Dmfile_idm{&File_idm};
  platform::MenuItem Sep1{&File_idm};
  platform::MenuItem End_idm{&File_idm};
  platform::MenuItem Ather_idm{Form.menuBar()};
  platform::MenuItem Setting_idm{&Ather_idm};
  platform::MenuItem Sep2{&Ather_idm};
  platform::MenuItem Nonfil_idm{&Ather_idm};
  platform::MenuItem Exted_idm{&Ather_idm};
  platform::MenuItem Sep4{&Ather_idm};
  platform::MenuItem About_idm{&Ather_idm};

  // Not on the form: the lists' context menu (and F5), and the watch of the
  // directory and the file shown.
  platform::ListMenu ListMenu1{Form.widget(), {&Dir1, &File1}};
  platform::DiskWatcher Watcher1;
  // Mounted media as drives, following the mount table.
  platform::MountWatcher Mounts1;
  platform::MediaDrives Media1;
  // A folder that takes long to read: the window answers meanwhile, and
  // "読み込み" shows the count and cancels the read.
  platform::FolderReadProgress ReadProgress1;

  // False until the window has been fitted to a picture or put back on its
  // size mode's rectangle for the file selected last.
  bool SizeSettled = false;
  // The drive list's drive at start-up: where a drive that cannot be shown
  // falls back to. Never changed afterwards.
  QString StartDrive;
  // The text pane that received the input focus last. The tool buttons take
  // the focus but leave it, so "Cp" copies from the pane the user worked in.
  enum TextPaneValue : int16_t { kPaneText1 = 0, kPaneText2 = 1 };
  int16_t ActiveTextPane = kPaneText1;

  // The encoding of the text file shown last, CP932 before any: "Sv" writes
  // the second pane in it where it can hold the text.
  platform::TextEncoding ShownTextEncoding = platform::SystemEncoding();
  // The bytes that text file was shown from: "Sv" writes them back where they
  // hold exactly the text saved, so a round trip changes no byte.
  QByteArray ShownTextBytes;
  // The encoding chosen by hand (an iconv name) for the text file
  // ChosenTextFile; it holds while that file stays CurrentFile. Empty while
  // the encoding is detected.
  QByteArray ChosenTextEncoding;
  QString ChosenTextFile;
  // The text file shown as a hex dump ("16進ﾀﾞﾝﾌﾟ") while it stays
  // CurrentFile; empty while the text is shown as text.
  QString HexDumpFile;
  // The file list's entry shown last: the direction of stepping.
  int LastShownIndex = -1;
  // True while Form_Load runs, before the window is shown (with StartUp,
  // until the start lists have been read).
  bool Loading = false;
  // How many times ShowFile has run: a media file whose opening waits for the
  // window to show is opened only while it is still the file shown last.
  unsigned FilesShown = 0;
  // How many times the lists were re-read after a change on the disk.
  unsigned DiskRereads = 0;

 private:
  // The left edge of the viewing area's panes, in twips, at run time.
  static constexpr int kPaneLeft = 2150;

  // Form_Load in two parts: all but the lists, then the filter and the
  // lists (window_modes.cpp).
  void LoadWindow();
  void ReadStartLists();

  // The form definition, one group of controls each (form1_layout.cpp).
  void DefineWindow();
  void DefineMenus();
  void DefineShortcutButtons();
  void DefineButtonColumn();
  void DefineFileButtons();
  void DefineLists();
  void DefineMediaControl();
  void DefineTimer();
  void DefineViewPanes();
  void DefineRuler();
  void DefineTabOrder();

  void ConnectEvents();
  void RunExitSequence();  // the exit sequence of "終了" and of closing the window
  bool ShowDrivesDirectory();
  bool ShowHostPlace(const QString& host, bool unfilterIfNeeded);
  void FallBackToStartDrive();

  // Shared steps of the file commands (file_ops/file_commands.cpp).
  std::optional<QString> ShowNameInput(const QString& caption, const QString& proposed);
  void GoToDirectory(const QString& dosDir);
  void ShowDirectoryAfterChange(const QString& dosDir);
  QString ListedFileHostPath();

  bool fallingBack_ = false;               // a fallback to StartDrive is under way
  std::unique_ptr<Form3> settingsDialog_;  // the settings dialog while it is loaded
  platform::TextHeadReader textHeads_;     // one read of a text shown twice in a row
};
