// The file commands "Cp", "Del", "Rn", "Rd" and "Md" on real files in a drive
// map, the name dialog answered from the keyboard, the Trash in the sandbox.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "file_commands_fixture.h"
#include "platform/core/error.h"

namespace {

using namespace testing_support;

// "Del"

TEST_F(FileCommandsTest, DelOfAFileMovesItToTheTrashAtOnce) {
  Form1& f = Start();
  // Del acts on the selected file, so the test first makes sure which one that is after the start.
  ASSERT_EQ(f.File1.FileName(), "a.txt");
  f.Command3_Click();
  ExpectQuiet();
  EXPECT_EQ(OnDisk("c/work"), QStringList({"b.txt", "sub"}));
  EXPECT_EQ(map.box().read("data/Trash/files/a.txt"), "alpha");
  // The line breaks on both sides make the match cover the whole Path line, so a longer path that
  // begins the same way does not pass. The path is percent-encoded with "/" left as it is.
  EXPECT_TRUE(TrashInfo("a.txt").contains(
      "\nPath=" + QUrl::toPercentEncoding(QFileInfo(map.host("c/work/a.txt")).absoluteFilePath(), "/") +
      "\n"));
  EXPECT_EQ(Files(), QStringList({"b.txt"}));
  EXPECT_EQ(settings->CurrentName, "b.txt") << "the lists are read again";
}

// Names as long as the disk allows, 255 bytes: ASCII and Japanese.
const QString kLongestNames[] = {QString(251, u'n') + ".txt", QString(83, u'あ') + "nn.txt"};

// The Trash's file that came from a host path, found through its info.
QByteArray TrashedFrom(const DriveMap& map, const QString& hostPath) {
  // The lookup goes by the recorded path because the Trash need not keep the file under its own
  // name: a 255-byte name plus ".trashinfo" would be 265 bytes, more than the disk takes.
  const QString trash = map.host("data/Trash");
  // absoluteFilePath does not need the file to exist, so the line can still be built after the
  // file has been moved away.
  const QByteArray line =
      "\nPath=" + QUrl::toPercentEncoding(QFileInfo(hostPath).absoluteFilePath(), "/") + "\n";
  for (const QFileInfo& info : QDir(trash + "/info").entryInfoList(QDir::Files)) {
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains(line)) continue;
    // completeBaseName drops the last suffix and no more: "a.txt.trashinfo" gives "a.txt", the
    // name under files/.
    QFile kept(trash + "/files/" + info.completeBaseName());
    // The marker text tells a lost file apart from a missing info, which ends in the empty result
    // below. Both differ from the contents the tests expect.
    return kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray("(no file beside its info)");
  }
  return {};
}

TEST_F(FileCommandsTest, DelOfAFileWithTheLongestNameStillGoesToTheTrash) {
  Form1& f = Start();
  for (const QString& name : kLongestNames) {
    // 251 letters and ".txt" make 255 bytes; 83 kana of three bytes each are 249, and "nn.txt"
    // adds the other 6.
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    map.box().write("c/work/" + name, "long");
    // The file was written after the start, so the list has to be read again before the name can
    // be selected.
    f.RefreshLists();
    f.File1.SetFileName(name);
    // Without this check a failed selection would let Del take another file.
    ASSERT_EQ(settings->CurrentName, name);
    f.Command3_Click();
    ExpectQuiet();
    // Each pass ends with the folder as it began, so the second name meets the same state as the
    // first.
    EXPECT_EQ(OnDisk("c/work"), QStringList({"a.txt", "b.txt", "sub"}));
    EXPECT_EQ(TrashedFrom(map, map.host("c/work/" + name)), "long") << name.toStdString();
  }
}

// With no file in the list, Del turns to the shown folder itself, and unlike for a file it asks
// first. Cancel must leave the folder; OK removes it and moves the browser up one level.
TEST_F(FileCommandsTest, DelOfAnEmptyDirectoryAsksAndThenShowsTheParent) {
  map.box().mkdir("c/work/sub/inner");
  Form1& f = Start();
  f.Dir1.SetPath("c:\\work\\sub\\inner");
  ASSERT_EQ(f.File1.ListCount(), 0);

  ui.answers = {platform::kIdCancel};
  f.Command3_Click();
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].text, "ディレクトリを削除してよろしいですか？");
  EXPECT_EQ(ui.boxes[0].title, "確認");
  EXPECT_EQ(ui.boxes[0].flags, 49);
  EXPECT_TRUE(QFileInfo(map.host("c/work/sub/inner")).isDir()) << "Cancel keeps it";

  // The boxes pile up over the clicks; clearing them makes the count below that of the second
  // click alone.
  ui.boxes.clear();
  f.Command3_Click();  // OK
  EXPECT_EQ(ui.boxes.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(map.host("c/work/sub/inner")));
  // The directory list, the settings and the drive's working directory must all leave the removed
  // folder, or a later command would work on a path that is gone.
  EXPECT_EQ(f.Dir1.Path(), "c:\\work\\sub");
  EXPECT_EQ(settings->CurrentDir, "c:\\work\\sub");
  EXPECT_EQ(MappedDrives().CurrentDirectory("c:"), "c:\\work\\sub");
}

TEST_F(FileCommandsTest, DelOfADirectoryJustBelowTheRootShowsTheRoot) {
  Form1& f = Start();
  f.Dir1.SetPath("c:\\empty");
  f.Command3_Click();
  EXPECT_EQ(ui.boxes.size(), 1);  // the question only
  EXPECT_FALSE(QFileInfo::exists(map.host("c/empty")));
  EXPECT_EQ(f.Dir1.Path(), "c:\\");
  // The settings hold a root without its backslash, while the directory list gives "c:\" for the
  // same place.
  EXPECT_EQ(settings->CurrentDir, "c:");
}

// The list is empty though the folder is not, so Del asks as for an empty folder and the removal
// then fails. The hidden file has to survive that.
TEST_F(FileCommandsTest, DelOfADirectoryWhoseFilesTheFilterHidesFails) {
  Form1& f = Start();
  f.Dir1.SetPath("c:\\hidden");
  ASSERT_EQ(f.File1.ListCount(), 0);
  f.Command3_Click();
  ASSERT_EQ(ui.boxes.size(), 2);
  EXPECT_EQ(ui.boxes[0].title, "確認");
  // The question is taken out so that the failure message is the one box left for ExpectFailure.
  ui.boxes.removeFirst();
  ExpectFailure(kDeleteFailed);
  EXPECT_EQ(map.box().read("c/hidden/notes.doc"), "notes");
  EXPECT_EQ(MappedDrives().CurrentDirectory("c:"), "c:\\") << "going to the parent stays in effect";
}

TEST_F(FileCommandsTest, DelAtADriveRootAsksAndThenDoesNothing) {
  map.box().mkdir("e/x");
  // The working directory is set before the start, so the program opens at the root of e:.
  QDir::setCurrent(map.host("e"));
  Form1& f = Start();
  ASSERT_EQ(f.File1.ListCount(), 0);
  f.Command3_Click();
  // One box means the question alone: no failure is reported although nothing was removed.
  EXPECT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(OnDisk("e"), QStringList({"x"}));
}

// "Rn"

TEST_F(FileCommandsTest, RnRenamesTheSelectedFileAndTheListFollows) {
  Form1& f = Start();
  const auto shown = Answer(&Form1::Command4_Click, NameTyped("c.txt"));
  EXPECT_TRUE(shown.opened);
  EXPECT_EQ(shown.caption, "ﾘﾈｰﾑ");
  // The text is the dialog's proposal from before the typing, so it is the old name and not
  // "c.txt".
  EXPECT_EQ(shown.text, "a.txt");
  ExpectQuiet();
  EXPECT_EQ(map.box().read("c/work/c.txt"), "alpha");
  EXPECT_EQ(Files(), QStringList({"b.txt", "c.txt"}));
  EXPECT_EQ(f.File1.ListIndex(), 0) << "the first file is selected, not the renamed one";
}

TEST_F(FileCommandsTest, RnAndRdWithAnEmptyUnchangedOrCancelledNameDoNothing) {
  map.box().mkdir("c/work/sub/deeper");
  Form1& f = Start();
  struct Case {
    const char* name;
    std::function<void()> keys;
  };
  const Case cases[] = {{"empty", NameTyped("")},
                        {"unchanged",
                         [] {
                           Press(Qt::Key_Return);
                           Press(Qt::Key_Return);
                         }},
                        {"cancelled", NameCancelled()},
                        {"typed, then cancelled", [] {
                           Type("other");
                           NameCancelled()();
                         }}};
  for (const Case& c : cases) {
    // The pass before ended in sub, where Rd was tried; Rn needs the folder with the files again.
    f.Dir1.SetPath("c:\\work");
    EXPECT_TRUE(Answer(&Form1::Command4_Click, c.keys).opened) << c.name;
    f.Dir1.SetPath("c:\\work\\sub");
    EXPECT_TRUE(Answer(&Form1::Command5_Click, c.keys).opened) << c.name;
    EXPECT_EQ(OnDisk("c/work"), QStringList({"a.txt", "b.txt", "sub"})) << c.name;
    EXPECT_EQ(OnDisk("c/work/sub"), QStringList({"deeper"})) << c.name;
  }
  // One check at the end covers the eight dialogs, four cases with two commands each, because
  // boxes and beeps add up.
  ExpectQuiet();
}

// A plain POSIX rename would silently replace b.txt, so the contents of both files are compared
// and not just their names.
TEST_F(FileCommandsTest, RnOntoAnExistingNameFailsAndBothFilesStayWhole) {
  Form1& f = Start();
  Answer(&Form1::Command4_Click, NameTyped("b.txt"));
  ExpectFailure(kRenameFailed);
  EXPECT_EQ(map.box().read("c/work/a.txt"), "alpha");
  EXPECT_EQ(map.box().read("c/work/b.txt"), "beta");
  EXPECT_EQ(f.File1.FileName(), "a.txt");
}

// A search for the new name that ignores case would find a.txt itself; that must not count as a
// name already taken.
TEST_F(FileCommandsTest, RnThatChangesOnlyTheLetterCaseIsDone) {
  Start();
  Answer(&Form1::Command4_Click, NameTyped("A.txt"));
  ExpectQuiet();
  EXPECT_EQ(OnDisk("c/work"), QStringList({"A.txt", "b.txt", "sub"}));
}

// On a disk that tells case apart, a.txt and A.txt are two files: every
// command takes the one the list shows.
TEST_F(FileCommandsTest, TheCommandsActOnTheSpellingTheListShows) {
  map.box().write("c/work/A.txt", "upper");
  Form1& f = Start();
  ASSERT_EQ(Files(), QStringList({"A.txt", "a.txt", "b.txt"}));
  // "A.txt" sorts first, so the lower-case twin has to be selected by name.
  f.File1.SetFileName("a.txt");
  Answer(&Form1::Command4_Click, NameTyped("lower.txt"));
  EXPECT_EQ(map.box().read("c/work/lower.txt"), "alpha");
  EXPECT_EQ(map.box().read("c/work/A.txt"), "upper");

  f.File1.SetFileName("A.txt");
  Answer(&Form1::Command4_Click, NameTyped("a.txt"));  // the twin's old name is free again
  EXPECT_EQ(map.box().read("c/work/a.txt"), "upper");

  map.box().write("c/work/B.txt", "upper beta");
  f.RefreshLists();
  f.File1.SetFileName("B.txt");
  f.Command3_Click();
  EXPECT_EQ(map.box().read("data/Trash/files/B.txt"), "upper beta");
  EXPECT_EQ(map.box().read("c/work/b.txt"), "beta");
  ExpectQuiet();
}

// "Rd"

TEST_F(FileCommandsTest, RdRenamesTheDirectoryAndTheBrowserShowsItUnderItsNewName) {
  // The file gives the renamed folder something to list and select, which the check of CurrentFile
  // below relies on.
  map.box().write("c/work/sub/in.txt", "in");
  Form1& f = Start();
  f.Dir1.SetPath("c:\\work\\sub");
  const auto shown = Answer(&Form1::Command5_Click, NameTyped("renamed"));
  EXPECT_EQ(shown.caption, "ﾘﾈｰﾑﾃﾞｨﾚｸﾄﾘ");
  // The proposal is the last part of the path, not the whole of it.
  EXPECT_EQ(shown.text, "sub");
  ExpectQuiet();
  EXPECT_EQ(map.box().read("c/work/renamed/in.txt"), "in");
  EXPECT_EQ(f.Dir1.Path(), "c:\\work\\renamed");
  EXPECT_EQ(settings->CurrentFile, "c:\\work\\renamed\\in.txt");
  EXPECT_EQ(MappedDrives().CurrentDirectory("c:"), "c:\\work\\renamed");
}

TEST_F(FileCommandsTest, RdAtADriveRootOpensNoDialog) {
  Form1& f = Start();
  f.Dir1.SetPath("c:\\");
  // Keys are handed over as in the other tests, but a root has no name to change and no dialog
  // opens to take them.
  EXPECT_FALSE(Answer(&Form1::Command5_Click, NameTyped("x")).opened);
  ExpectQuiet();
}

TEST_F(FileCommandsTest, RdOntoAnExistingDirectoryFailsAndBothStay) {
  map.box().write("c/work/sub/in.txt", "in");
  map.box().mkdir("c/work/other");  // empty: a plain rename would replace it
  Form1& f = Start();
  f.Dir1.SetPath("c:\\work\\sub");
  Answer(&Form1::Command5_Click, NameTyped("other"));
  ExpectFailure(kRenameDirFailed);
  // "other" would be a folder after a replacement too; in.txt still being under sub is what shows
  // that nothing was renamed.
  EXPECT_EQ(map.box().read("c/work/sub/in.txt"), "in");
  EXPECT_TRUE(QFileInfo(map.host("c/work/other")).isDir());
}

// "Md"

TEST_F(FileCommandsTest, MdMakesADirectoryAndStaysWhereItWas) {
  Form1& f = Start();
  Answer(&Form1::Command4_Click, NameTyped("c.txt"));  // a rename proposed a name before
  const auto shown = Answer(&Form1::Command6_Click, NameTyped("new dir"));
  EXPECT_EQ(shown.caption, "ﾃﾞｨﾚｸﾄﾘ");
  EXPECT_EQ(shown.text, "") << "the box starts empty";
  ExpectQuiet();
  EXPECT_TRUE(QFileInfo(map.host("c/work/new dir")).isDir());
  EXPECT_EQ(f.Dir1.Path(), "c:\\work");

  Answer(&Form1::Command6_Click, NameTyped(""));
  ExpectQuiet();
  // The name of an existing folder is an error and is reported, unlike the empty name just before.
  Answer(&Form1::Command6_Click, NameTyped("sub"));
  ExpectFailure(kMakeDirFailed);
}

// "Cp"

TEST_F(FileCommandsTest, CpAsksForTheTargetAndCopiesTheBytes) {
  Form1& f = Start();
  f.File1.SetFileName("b.txt");
  ui.fileAnswers = {map.host("c/work/sub/copy.txt")};
  f.Command2_Click();
  ExpectQuiet();
  ASSERT_EQ(ui.fileDialogs.size(), 1);
  // This refers into the list of recorded requests, and a further dialog appends to that list, so
  // it is read before the next one opens.
  const platform::FileDialogRequest& r = ui.fileDialogs[0];
  EXPECT_EQ(r.mode, platform::FileDialogRequest::Mode::kSaveAs);
  EXPECT_EQ(r.title, "ファイルのコピー");
  EXPECT_EQ(r.flags, 4 | 2048);
  ASSERT_EQ(r.filters.size(), 1);
  EXPECT_EQ(r.filters[0].description, "全てのファイル(*.*)");
  // Canonical paths on both sides keep symbolic links in the sandbox's own path from making one
  // folder look like two.
  EXPECT_EQ(QFileInfo(r.directory).canonicalFilePath(), QFileInfo(map.host("c/work")).canonicalFilePath());
  EXPECT_EQ(r.fileName, "b.txt");
  EXPECT_EQ(map.box().read("c/work/sub/copy.txt"), "beta");
  EXPECT_EQ(f.File1.FileName(), "a.txt") << "the lists are read again";

  // The save command after it shows the copy's title.
  EXPECT_THROW(f.CMDialog1.SetAction(platform::CommonDialog::kActionSaveAs), platform::Error);  // cancelled
  // The cancelled dialog is recorded as well, so the last request is the save command's and not
  // the copy's.
  EXPECT_EQ(ui.fileDialogs.last().title, "ファイルのコピー");
}

TEST_F(FileCommandsTest, CpToANameOfTheLongestLengthCopiesAndReplaces) {
  Form1& f = Start();
  for (const QString& name : kLongestNames) {
    // At 255 bytes nothing can be appended to the name, so neither a temporary file nor a Trash
    // info can be called after the target with a suffix. Each name is copied to twice: once new,
    // once over the first copy.
    const QString target = "c/work/sub/" + name;
    ui.fileAnswers = {map.host(target)};
    f.Command2_Click();  // a.txt, the first file
    ExpectQuiet();
    EXPECT_EQ(map.box().read(target), "alpha") << name.toStdString();
    f.File1.SetFileName("b.txt");
    // An answer serves one dialog, so the same target is queued again.
    ui.fileAnswers = {map.host(target)};
    f.Command2_Click();
    ExpectQuiet();
    EXPECT_EQ(map.box().read(target), "beta");
    EXPECT_EQ(TrashedFrom(map, map.host(target)), "alpha");
  }
}

TEST_F(FileCommandsTest, CpOverAnExistingFileReplacesItAndTrashesTheOldOne) {
  Form1& f = Start();
  ui.fileAnswers = {map.host("c/work/b.txt")};
  f.Command2_Click();
  ExpectQuiet();
  EXPECT_EQ(map.box().read("c/work/b.txt"), "alpha");
  EXPECT_EQ(map.box().read("data/Trash/files/b.txt"), "beta");
}

// As "Sv" does: a file marked read-only is not copied over, as it is not
// where opening it for writing fails; it stays, out of the Trash.
TEST_F(FileCommandsTest, CpOntoAReadOnlyFileFailsAndLeavesIt) {
  map.box().write("c/work/sub/locked.txt", "kept");
  // Replacing a file by a rename needs write permission on the folder, not on the file, so these
  // permissions alone would not stop such a copy.
  QFile::setPermissions(map.host("c/work/sub/locked.txt"),
                        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  Form1& f = Start();
  ui.fileAnswers = {map.host("c/work/sub/locked.txt")};
  f.Command2_Click();
  ExpectFailure(kCopyFailed);
  EXPECT_EQ(map.box().read("c/work/sub/locked.txt"), "kept");
  EXPECT_EQ(OnDisk("c/work/sub"), QStringList({"locked.txt"})) << "no temporary file left";
  EXPECT_FALSE(QFileInfo::exists(map.host("data/Trash/files/locked.txt")));
}

TEST_F(FileCommandsTest, CpOntoItselfFailsAndLeavesTheFileWhole) {
  map.Link("f:", "c/work");  // another drive letter for the same folder: f:\a.txt
  ASSERT_TRUE(QFile::link(map.host("c/work/a.txt"), map.host("e/link.txt")));
  // A hard link is a second name for the same file. Resolving paths does not reveal it, as it does
  // for ".." and the symbolic link; the identity of the file on the disk does.
  ASSERT_EQ(::link(QFile::encodeName(map.host("c/work/a.txt")).constData(),
                   QFile::encodeName(map.host("c/work/sub/hard.txt")).constData()),
            0);
  Form1& f = Start();
  for (const char* target : {"c/work/a.txt", "c/work/sub/../a.txt", "e/link.txt", "c/work/sub/hard.txt"}) {
    ui.fileAnswers = {map.host(target)};
    f.Command2_Click();
    ExpectFailure(kCopyFailed);
    ui.boxes.clear();
    ui.beeps = 0;
  }
  // Opening the target for writing would have emptied the source, so the contents are what counts
  // here.
  EXPECT_EQ(map.box().read("c/work/a.txt"), "alpha");
  EXPECT_EQ(OnDisk("c/work"), QStringList({"a.txt", "b.txt", "sub"}));
}

TEST_F(FileCommandsTest, CpWithNothingSelectedOrCancelledEndsSilently) {
  Form1& f = Start();
  f.Command2_Click();  // cancelled: the file answers are empty
  EXPECT_EQ(ui.fileDialogs.size(), 1);
  ExpectQuiet();
  f.Dir1.SetPath("c:\\empty");
  f.Command2_Click();
  EXPECT_EQ(ui.fileDialogs.size(), 1) << "no file selected: no dialog";
  ExpectQuiet();
}

// The automatic mode locks the five buttons; clicks on them do nothing then.
TEST_F(FileCommandsTest, TheFiveButtonsAreLockedWhileTheAutomaticModeRuns) {
  Form1& f = Start();
  f.Form.Show();
  // The simulated mouse clicks below go to the real widget, so the window has to be on the screen
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Form.widget()));
  const std::vector<platform::CommandButton*> buttons{&f.Command2, &f.Command3, &f.Command4, &f.Command5,
                                                      &f.Command6};
  f.Command7_Click(0);
  for (const platform::CommandButton* b : buttons) EXPECT_FALSE(b->Enabled()) << b->Caption().toStdString();
  // A real click is sent because calling Command3_Click directly would pass by the lock on the
  // button.
  QTest::mouseClick(f.Command3.widget(), Qt::LeftButton);
  EXPECT_EQ(OnDisk("c/work"), QStringList({"a.txt", "b.txt", "sub"}));

  f.Command7_Click(0);  // stops it
  for (const platform::CommandButton* b : buttons) EXPECT_TRUE(b->Enabled()) << b->Caption().toStdString();
  // The selection is read after the automatic mode has stopped, since it need not be the file
  // selected at the start.
  const QString selected = f.File1.FileName();
  QTest::mouseClick(f.Command3.widget(), Qt::LeftButton);
  EXPECT_FALSE(OnDisk("c/work").contains(selected)) << "Del works again";
  ExpectQuiet();
}

}  // namespace
