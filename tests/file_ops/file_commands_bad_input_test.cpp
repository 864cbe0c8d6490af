// Bad input to the file commands: names the disk cannot take or that would
// reach outside the folder, folders that may not change or are gone, a full
// disk. Each ends in the command's message and leaves every file as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <string>

#include "file_commands_fixture.h"
#include "support/file_system_fixtures.h"

namespace {

using namespace testing_support;

// Longer than the 255 bytes that Linux file systems commonly allow for one name.
const QString kLongName(300, u'n');

TEST_F(FileCommandsTest, TypedNamesTheDiskCannotTakeOrThatLeaveTheFolderFail) {
  Form1& f = Start();
  // Names and contents of everything on the drive, so a file that was moved, emptied or added
  // would show as well.
  const QStringList before = Tree("c");
  struct Command {
    void (Form1::*handler)();
    const char* message;
    const char* dir;
  };
  // Rn and Md work inside the folder shown, but Rd renames the shown folder itself, so it starts
  // in sub, whose parent is c:\work.
  const Command commands[] = {{&Form1::Command4_Click, kRenameFailed, "c:\\work"},
                              {&Form1::Command5_Click, kRenameDirFailed, "c:\\work\\sub"},
                              {&Form1::Command6_Click, kMakeDirFailed, "c:\\work"}};
  // Separators of both kinds, the dot names, a dot or blank at the end, and characters that DOS
  // names exclude. A Linux disk would accept several of these, such as "a*b", so the refusal
  // cannot be left to the disk.
  const QString names[] = {"x/y", "..\\up", "sub\\x", "..",   ".",   "x.",   "x ",          kLongName,
                           "a*b", "a?b",    "a:b",    "a<b>", "a|b", "a\"b", "../../escape"};
  for (const Command& c : commands) {
    for (const QString& name : names) {
      // Set anew for each of the 45 pairs of command and name, so that every one starts from the
      // same folder.
      f.Dir1.SetPath(c.dir);
      // ExpectFailure wants exactly one box and one beep, so what the previous pass recorded has
      // to go first.
      ui.boxes.clear();
      ui.beeps = 0;
      const Dialog shown = Answer(c.handler, NameTyped(name));
      EXPECT_TRUE(shown.opened);
      ExpectFailure(c.message);
      EXPECT_EQ(Tree("c"), before) << c.message << " " << name.toStdString();
    }
  }
  EXPECT_TRUE(OnDisk("").contains("c")) << "nothing went above the drive either";
}

TEST_F(FileCommandsTest, CpToANameTheDiskCannotTakeFails) {
  Form1& f = Start();
  const QStringList before = Tree("c");
  for (const QString& name : {QStringLiteral("x."), QStringLiteral("x "), kLongName, QStringLiteral("a\\b"),
                              QStringLiteral("a*b")}) {
    ui.boxes.clear();
    ui.beeps = 0;
    // The answer is a path on the host, where a backslash is an ordinary character: "a\b" is here
    // one file name, not a file in a folder a.
    ui.fileAnswers = {map.host("c/work/sub/") + name};
    f.Command2_Click();
    ExpectFailure(kCopyFailed);
    EXPECT_EQ(Tree("c"), before) << name.toStdString();
  }
}

TEST_F(FileCommandsTest, AFolderThatMayNotChangeFailsEveryCommand) {
  // Root passes over permission bits, so a folder made read-only with them would not stop a test
  // run as root; the immutable attribute does.
  if (::geteuid() != 0)
    GTEST_SKIP() << "the immutable attribute needs root; a read-only folder is not tested";
  // Made before the locks, as nothing can be added to sub afterwards.
  map.box().mkdir("c/work/sub/inner");
  Form1& f = Start();
  const QStringList before = Tree("c");
  ImmutableFolder locked(map.host("c/work"));
  // The attribute guards a folder's own entries, not those of the folders below it; removing inner
  // changes sub, so sub needs its own lock.
  ImmutableFolder lockedSub(map.host("c/work/sub"));
  if (!locked.set() || !lockedSub.set()) GTEST_SKIP() << "this file system keeps no immutable attribute";

  const auto expect = [&](const char* message, const char* what) {
    ExpectFailure(message);
    EXPECT_EQ(Tree("c"), before) << what;
    ui.boxes.clear();
    ui.beeps = 0;
  };
  f.Command3_Click();
  expect(kDeleteFailed, "Del of a file");
  Answer(&Form1::Command4_Click, NameTyped("new.txt"));
  expect(kRenameFailed, "Rn");
  Answer(&Form1::Command6_Click, NameTyped("made"));
  expect(kMakeDirFailed, "Md");
  ui.fileAnswers = {map.host("c/work/copy.txt")};
  f.Command2_Click();
  expect(kCopyFailed, "Cp into the folder");
  // The lock covers the folder's entries and not the bytes of b.txt, so a copy written straight
  // into b.txt could succeed; this case tells the two ways of copying apart.
  ui.fileAnswers = {map.host("c/work/b.txt")};
  f.Command2_Click();
  expect(kCopyFailed, "Cp over a file in the folder");
  f.Dir1.SetPath("c:\\work\\sub");
  Answer(&Form1::Command5_Click, NameTyped("moved"));
  expect(kRenameDirFailed, "Rd");
  // inner has no files, so Del turns to the directory itself and asks first; the OK is prepared
  // for that question.
  f.Dir1.SetPath("c:\\work\\sub\\inner");
  ui.answers = {platform::kIdOk};
  f.Command3_Click();
  ASSERT_EQ(ui.boxes.size(), 2);
  // The first box is the question; with it gone, the failure is the single box that ExpectFailure
  // demands.
  ui.boxes.removeFirst();
  expect(kDeleteFailed, "Del of a directory");
}

TEST_F(FileCommandsTest, AFolderRemovedBehindTheProgramsBackFailsEveryCommand) {
  map.box().write("c/work/gone/g.txt", "g");
  Form1& f = Start();
  f.Dir1.SetPath("c:\\work\\gone");
  ASSERT_EQ(f.File1.FileName(), "g.txt");
  ASSERT_TRUE(QDir(map.host("c/work/gone")).removeRecursively());
  // Taken after the removal, so a command that brings the folder back would be noticed.
  const QStringList before = Tree("c");

  const auto expect = [&](const char* message, const char* what) {
    ExpectFailure(message);
    EXPECT_EQ(Tree("c"), before) << what;
    EXPECT_EQ(f.Dir1.Path(), "c:\\work\\gone") << "after a failure the lists are not read again";
    ui.boxes.clear();
    ui.beeps = 0;
  };
  f.Command3_Click();
  expect(kDeleteFailed, "Del");
  Answer(&Form1::Command4_Click, NameTyped("new.txt"));
  expect(kRenameFailed, "Rn");
  Answer(&Form1::Command6_Click, NameTyped("made"));
  expect(kMakeDirFailed, "Md");
  // The target folder still exists; it is the source that is gone.
  ui.fileAnswers = {map.host("c/work/copy.txt")};
  f.Command2_Click();
  expect(kCopyFailed, "Cp");
  Answer(&Form1::Command5_Click, NameTyped("renamed"));
  expect(kRenameDirFailed, "Rd");
}

TEST_F(FileCommandsTest, AFileThatDisappearsBeforeTheCommandFailsIt) {
  Form1& f = Start();
  ASSERT_EQ(f.File1.FileName(), "a.txt");
  // The list was read before this and still has a.txt selected, so each command works on a name
  // without a file.
  QFile::remove(map.host("c/work/a.txt"));
  const QStringList before = Tree("c");
  f.Command3_Click();
  ExpectFailure(kDeleteFailed);
  ui.boxes.clear();
  ui.beeps = 0;
  Answer(&Form1::Command4_Click, NameTyped("new.txt"));
  ExpectFailure(kRenameFailed);
  ui.boxes.clear();
  ui.beeps = 0;
  ui.fileAnswers = {map.host("c/work/copy.txt")};
  f.Command2_Click();
  ExpectFailure(kCopyFailed);
  // One comparison covers all three commands: a failed Rn or Cp must not leave new.txt or copy.txt
  // behind.
  EXPECT_EQ(Tree("c"), before);
}

TEST_F(FileCommandsTest, ACopyToAFullDiskFailsAndLeavesTheTargetAsItWas) {
  MountedTmpfs disk(map.host("e"), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root; a full disk is not tested";
  // 200 KB against a disk of 64 KB. The source lies on c:, so only the copy runs out of room.
  map.box().write("c/work/a.txt", QByteArray(200 * 1024, 'a'));
  // Written after mounting, so that it lies on the small disk and not in the folder hidden beneath
  // it.
  map.box().write("e/a.txt", "old");
  Form1& f = Start();
  ui.fileAnswers = {map.host("e/new.txt")};
  f.Command2_Click();
  ExpectFailure(kCopyFailed);
  ui.boxes.clear();
  ui.beeps = 0;
  // The harder case: the target exists, and its "old" must outlive a copy that breaks off.
  ui.fileAnswers = {map.host("e/a.txt")};
  f.Command2_Click();
  ExpectFailure(kCopyFailed);
  EXPECT_EQ(Tree("e"), QStringList({"a.txt=old"})) << "no half-written copy, no temporary file";
}

}  // namespace

// The file selected in the list has become something else since the list was
// read: "Del", "Rn" and "Cp" act on nothing, say their message and read the
// lists again. A file that is gone fails as before, the lists left as they are
// (AFileThatDisappearsBeforeTheCommandFailsIt).
TEST_F(FileCommandsTest, AListedFileThatIsNoLongerAFileIsNotActedOn) {
  struct Swap {
    const char* what;
    std::function<void()> make;
  };
  const QString a = map.host("c/work/a.txt");
  const Swap swaps[] = {
      {"a folder", [&] { QDir().mkdir(a); }},
      {"a link to a folder", [&] { QFile::link(map.host("c/work/sub"), a); }},
      {"a FIFO", [&] { map.box().fifo("c/work/a.txt"); }},
      {"a link to a device", [&] { QFile::link("/dev/null", a); }},
      {"a link that leads nowhere", [&] { QFile::link(map.host("c/work/nowhere"), a); }},
  };
  struct Command {
    const char* message;
    std::function<void(Form1&)> run;
  };
  const Command commands[] = {
      {kDeleteFailed, [](Form1& f) { f.Command3_Click(); }},
      {kRenameFailed,
       [&](Form1&) { EXPECT_FALSE(Answer(&Form1::Command4_Click, NameTyped("c.txt")).opened); }},
      {kCopyFailed,
       [&](Form1& f) {
         ui.fileAnswers = {map.host("c/work/sub/copy.txt")};
         f.Command2_Click();
       }},
  };
  // Each name of a folder with the kind of what it names, links not followed.
  const auto kinds = [](const QString& dir) {
    QStringList entries;
    for (const QFileInfo& e : QDir(dir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
      entries << e.fileName() + (e.isSymLink() ? "@" : e.isDir() ? "/" : e.isFile() ? "" : "|");
    return entries;
  };
  Form1& f = Start();
  for (const Swap& swap : swaps) {
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(swap.what) + ", " + c.message);
      QDir().rmdir(a);
      QFile::remove(a);
      map.box().write("c/work/a.txt", "alpha");
      f.RefreshLists();
      ASSERT_EQ(settings->CurrentName, "a.txt");
      QFile::remove(a);
      swap.make();
      const QStringList work = kinds(map.host("c/work")), sub = kinds(map.host("c/work/sub"));
      ui.boxes.clear();
      ui.beeps = 0;
      c.run(f);
      ExpectFailure(c.message);
      EXPECT_EQ(kinds(map.host("c/work")), work);
      EXPECT_EQ(kinds(map.host("c/work/sub")), sub);
      EXPECT_TRUE(OnDisk("data/Trash/files").isEmpty());
      EXPECT_FALSE(Files().contains("a.txt")) << "the lists are read again";
    }
  }
}
