// The lists follow the disk: a change another program makes in the directory
// shown (or in the file shown) re-reads the lists in place, keeping the
// selection and the scroll positions; F5 and "最新の情報に更新" do it at once.
// And "隠しﾌｧｲﾙを表示": dot files and dot folders listed or not.

#include "main_window/form1.h"
#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

void Form1::Watcher1_Change() { FollowDisk(); }

void Form1::ListMenu1_Refresh() {
  Watcher1.Settle();  // what the disk did so far is read now
  // The drive list keeps what it showed.
  platform::IgnoreFailure([&] { Drive1.Refresh(); });
  FollowDisk();
}

void Form1::ListMenu1_ShowHidden() {
  settings_.ShowHiddenFiles = settings_.ShowHiddenFiles != 0 ? 0 : 1;
  ApplyShowHiddenFiles();
  if (!settings_.SaveShowHiddenFiles()) ui_.ErrorBox(QStringLiteral("ファイルが書き込みできません"));
  FollowDisk();
}

void Form1::ApplyShowHiddenFiles() {
  drives_.Listings().SetShowHidden(settings_.ShowHiddenFiles != 0);
  ListMenu1.SetHiddenChecked(settings_.ShowHiddenFiles != 0);
}

// The selected file still listed stays selected, and is shown again only when
// it is the one that changed; a selected file that has gone moves the
// selection as "Del" does, and a directory that has gone moves the lists as
// RefreshLists does for any directory removed behind the program's back.
void Form1::FollowDisk() {
  ++DiskRereads;
  bool kept = false;
  try {
    Dir1.Refresh();
    kept = File1.Reread();
  } catch (const platform::Error&) {
    kept = false;
  }
  if (!kept) {
    RefreshLists();
    return;
  }
  if (File1.ListIndex() >= 0 && Watcher1.FileChanged()) File1_Click();
  WatchShownPlaces();
}

// The directory list's directory (the parent of its entries), the file
// list's directory, and the file selected.
void Form1::WatchShownPlaces() {
  QStringList dirs;
  QString file;
  try {
    const QString dir = drives_.HostPath(Dir1.Path());
    dirs.append(dir);
    const QString fileDir = drives_.HostPath(File1.Path());
    dirs.append(fileDir);
    if (File1.ListIndex() >= 0) file = (fileDir.endsWith(u'/') ? fileDir : fileDir + u'/') + File1.FileName();
  } catch (const platform::Error&) {
    // A drive that has gone: only what could be named is watched.
  }
  Watcher1.Watch(dirs, file);
}
