/*
 * Checks how CommonDialog turns its DOS-style settings into a host file request, and the chosen
 * host path back into a DOS path. The settings are made first and SetAction then runs the dialog
 * within the call; RecordingUi keeps the request in fileDialogs and takes its reply from
 * fileAnswers, so no window opens. The last test goes round both and works a real QFileDialog from
 * a timer.
 */
#include "platform/controls/common_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/ui/file_dialog.h"
#include "support/drive_map.h"
#include "support/recording_ui.h"

namespace {

using platform::CommonDialog;
using platform::FileDialogRequest;
using testing_support::DriveMap;
using testing_support::RecordingUi;

// The members are built in the order they are declared: drives needs map, and dialog needs ui and
// drives, so the order has to stay.
class CommonDialogTest : public ::testing::Test {
 protected:
  CommonDialogTest() { map.box().mkdir("c/doc"); }
  DriveMap map;
  platform::Drives drives{map.windowsDir()};
  RecordingUi ui;
  CommonDialog dialog{ui, drives};
};

TEST_F(CommonDialogTest, ShowsItsSettingsInHostTermsAndGivesBackADosPath) {
  dialog.SetDialogTitle("ファイルのコピー");
  dialog.SetFilter("全てのファイル(*.*)|*.*|TXT File(*.txt)|*.txt");
  // 4 | 2048 is 0x804, and the request has to carry the same bits.
  dialog.SetFlags(4 | 2048);
  dialog.SetInitDir("c:\\DOC");
  dialog.SetFileName("a.txt");
  // The answer has to be queued before SetAction, which asks for it before it returns.
  ui.fileAnswers.push_back(map.host("c/doc/b.txt"));
  dialog.SetAction(CommonDialog::kActionSaveAs);

  ASSERT_EQ(ui.fileDialogs.size(), 1);
  const FileDialogRequest& r = ui.fileDialogs[0];
  EXPECT_EQ(r.mode, FileDialogRequest::Mode::kSaveAs);
  EXPECT_EQ(r.title, "ファイルのコピー");
  ASSERT_EQ(r.filters.size(), 2);
  EXPECT_EQ(r.filters[1].description, "TXT File(*.txt)");
  EXPECT_EQ(r.filters[1].patterns, "*.txt");
  EXPECT_EQ(r.filterIndex, 0);
  EXPECT_EQ(r.flags, 0x804);
  // The setting was c:\DOC and the folder is doc, so the lookup must ignore case.
  EXPECT_EQ(r.directory, drives.HostPath("c:\\doc"));
  EXPECT_EQ(r.fileName, "a.txt");
  EXPECT_EQ(dialog.FileName(), "c:\\doc\\b.txt");
  EXPECT_EQ(dialog.DialogTitle(), "ファイルのコピー");  // settings stay for the next use
}

// With no answer queued, the recorder behaves as if the user cancelled.
TEST_F(CommonDialogTest, CancelRaises32755OnlyWithCancelError) {
  dialog.SetFileName("keep.txt");
  dialog.SetAction(CommonDialog::kActionOpen);  // CancelError off: nothing happens
  EXPECT_EQ(dialog.FileName(), "keep.txt");
  dialog.SetCancelError(true);
  try {
    dialog.SetAction(CommonDialog::kActionOpen);
    ADD_FAILURE() << "no error for a cancelled dialog";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrCancel);
  }
  EXPECT_EQ(dialog.FileName(), "keep.txt");
  EXPECT_THROW(dialog.SetAction(3), platform::Error);
}

TEST_F(CommonDialogTest, UnreachableFoldersAndOutsideChoices) {
  dialog.SetInitDir("d:\\");                      // the drive without its medium: the working directory shows
  dialog.SetFileName("e:\\x\\y.txt");             // a name with a folder that does not exist
  ui.fileAnswers.push_back(QStringLiteral("/"));  // outside every drive but c: is not "/" here
  try {
    dialog.SetAction(CommonDialog::kActionOpen);
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrPathNotFound);
  }
  ASSERT_EQ(ui.fileDialogs.size(), 1);
  EXPECT_EQ(ui.fileDialogs[0].directory, QDir::currentPath());
  // Only the last part of e:\x\y.txt is offered, since its folder cannot be opened.
  EXPECT_EQ(ui.fileDialogs[0].fileName, "y.txt");
}

// Qt's dialog cannot open a folder whose name is not UTF-8: it opens the
// nearest folder above that it can, and a file chosen there comes back.
TEST_F(CommonDialogTest, AFolderNamedInCp932OpensFromTheFolderAboveIt) {
  // Made with mkdir from raw bytes, because a QString path would be encoded as UTF-8 and give
  // another name.
  ASSERT_EQ(::mkdir(QFile::encodeName(map.host("c/doc")) + "/\x8E\xC0\x8C\xB1", 0755), 0);  // 実験
  dialog.SetInitDir(QString::fromUtf8("c:\\doc\\実験"));
  ui.fileAnswers.push_back(map.host("c/doc/b.txt"));
  dialog.SetAction(CommonDialog::kActionSaveAs);
  ASSERT_EQ(ui.fileDialogs.size(), 1);
  EXPECT_EQ(ui.fileDialogs[0].directory, map.host("c/doc"));
  EXPECT_EQ(dialog.FileName(), "c:\\doc\\b.txt");
}

// The real dialog: its Japanese title for the mode, and a typed name accepted.
TEST_F(CommonDialogTest, TheToolkitDialogReturnsTheTypedName) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSaveAs;
  request.filters = platform::ParseFileFilter("TXT File(*.txt)|*.txt");
  request.directory = map.host("c/doc");
  request.fileName = "$temp.txt";
  QString title;
  // ShowFileDialog blocks in its own event loop, so the timer is set beforehand and fires inside
  // that loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* fd = qobject_cast<QFileDialog*>(w);
      if (!fd || !fd->isVisible()) continue;
      title = fd->windowTitle();
      // fileNameEdit is the object name Qt's own widget dialog gives its name field; a native
      // dialog would have no such child.
      fd->findChild<QLineEdit*>("fileNameEdit")->setText("new.txt");
      // accept is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(fd, "accept");
    }
  });
  const auto chosen = platform::ShowFileDialog(request, nullptr);
  EXPECT_EQ(title, "名前を付けて保存");
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, map.host("c/doc/new.txt"));
}

}  // namespace
