/*
 * Checks how Drives translates between DOS paths and host paths and keeps a current directory for
 * each drive. A test lays out temporary folders, and usually drive links, then builds Drives on
 * the windows folder and compares its answers with the disk. The process working directory is
 * shared state: a new Drives takes its starting place from it, and changing the current drive or
 * its directory moves it. So the order of folder setup, working directory changes and construction
 * matters.
 */
#include "platform/core/drives/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/core/base/error.h"
#include "platform/core/files/host_file.h"
#include "platform/core/files/host_name.h"
#include "support/drive_map.h"
#include "support/permission_bits.h"

namespace {

using platform::Drives;
using testing_support::DriveMap;

// Gives 0 when nothing is thrown, so comparing the result with an error number also fails if the
// call succeeds. Exceptions of other types pass through.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.number();
  }
  return 0;
}

// Here d: has a link whose target does not exist, while f: has no link. The first is listed but
// not ready, the second is not listed, and HostPath reports a different error for each.
TEST(DrivesMap, ListsEveryLinkAndTellsReadyFromNotReady) {
  DriveMap map;
  Drives drives(map.windowsDir());
  EXPECT_EQ(drives.List(), QStringList({"c:", "d:", "e:"}));
  EXPECT_TRUE(drives.IsReady("c:"));
  EXPECT_FALSE(drives.IsReady("d:"));  // its target is missing
  EXPECT_FALSE(drives.IsReady("f:"));
  // The root of a drive is known even while its target is missing, and the letter may be a
  // capital.
  EXPECT_EQ(drives.Root("D:"), map.host("missing"));
  EXPECT_EQ(ErrorOf([&] { drives.HostPath("d:\\x"); }), platform::kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { drives.HostPath("f:\\x"); }), platform::kErrDeviceUnavailable);

  map.box().mkdir("missing");  // the medium is put in
  // No Refresh comes between the mkdir and this check, so readiness must follow the disk as it is
  // now.
  EXPECT_TRUE(drives.IsReady("d:"));
}

TEST(DrivesMap, UnreadableTargetIsNotReady) {
  // Where the permission bits do not stop the user, the locked folder would still be readable and
  // the expectation below could not hold.
  const testing_support::PermissionBitsHold bitsHold;
  if (!bitsHold.failure().empty()) GTEST_SKIP() << "root reads every folder here: " << bitsHold.failure();
  DriveMap map;
  map.box().mkdir("locked");
  map.Link("g:", "locked");
  QFile::setPermissions(map.host("locked"), QFileDevice::Permissions());
  Drives drives(map.windowsDir());
  EXPECT_FALSE(drives.IsReady("g:"));
  // Access is given back because a folder without permission bits cannot be listed or searched
  // when the tree is to be removed.
  QFile::setPermissions(map.host("locked"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(DrivesMap, WithoutMapFolderDriveCIsTheHostRoot) {
  testing_support::Sandbox box;
  Drives drives(box.windowsDir());
  EXPECT_EQ(drives.List(), QStringList({"c:"}));
  EXPECT_EQ(drives.HostPath("c:\\"), "/");
  // On a host whose separator is already "/", toNativeSeparators changes nothing and replace does
  // the work: /tmp/box becomes c:\tmp\box.
  EXPECT_EQ(drives.DosPath(box.root()), "c:" + QDir::toNativeSeparators(box.root()).replace('/', '\\'));
}

TEST(DrivesMap, RefreshSeesNewAndRemovedLinks) {
  DriveMap map;
  Drives drives(map.windowsDir());
  // The links change after Drives was built, so List is checked only after Refresh. x: shares its
  // folder with c:, and both are listed.
  map.Link("x:", "c");
  QFile::remove(map.windowsDir() + "/dosdevices/e:");
  drives.Refresh();
  EXPECT_EQ(drives.List(), QStringList({"c:", "d:", "x:"}));
}

TEST(DrivesPaths, DosPathToHostPathFollowsTheCaseRules) {
  DriveMap map;
  map.box().write("c/photo/a.bmp", "x");
  // Three names that differ only in case need a case-sensitive file system. In byte order NAME.TXT
  // comes first, since its second byte "A" (0x41) is below "a" (0x61).
  map.box().write("c/both/Name.txt", "x");
  map.box().write("c/both/name.txt", "x");
  map.box().write("c/both/NAME.TXT", "x");
  // No drive is selected here, so the row without a drive letter depends on the place taken at
  // construction, which must be on c:.
  Drives drives(map.windowsDir());
  const QString c = map.host("c");
  struct Case {
    const char* dos;
    QString host;
  } cases[] = {
      {"c:\\PHOTO\\A.BMP", c + "/photo/a.bmp"},
      {"C:/photo/A.bmp", c + "/photo/a.bmp"},
      {"c:\\both\\NAME.TXT", c + "/both/NAME.TXT"},            // the exact name wins
      {"c:\\both\\nAmE.txt", c + "/both/NAME.TXT"},            // else the first in byte order
      {"c:\\Photo\\new file.txt", c + "/photo/new file.txt"},  // new names as given
      {"c:\\..\\..\\photo", c + "/photo"},                     // ".." stops at the root
      {"c:\\photo\\.\\..\\photo\\..", c},
      {"c:", c},
      {"\\photo", c + "/photo"},  // the current drive
  };
  for (const Case& k : cases) EXPECT_EQ(drives.HostPath(k.dos), k.host) << k.dos;
  // FullPath answers in the spelling found on disk, and a drive root keeps its trailing backslash.
  EXPECT_EQ(drives.FullPath("c:\\PHOTO\\A.BMP"), "c:\\photo\\a.bmp");
  EXPECT_EQ(drives.FullPath("c:\\"), "c:\\");
}

TEST(DrivesPaths, ReadyAgainDriveFindsLowerCaseSpelling) {
  DriveMap map;
  // Writing this file also creates the folder that d: links to, so the drive is ready in this
  // test.
  map.box().write("missing/photo/a.bmp", "x");
  Drives drives(map.windowsDir());
  EXPECT_EQ(drives.HostPath("d:\\PHOTO\\A.BMP"), map.host("missing/photo/a.bmp"));
  // The result is the bare file name in its disk spelling, not a path.
  EXPECT_EQ(drives.FindNormalFile("d:\\PHOTO\\A.BMP"), "a.bmp");
}

TEST(DrivesPaths, HostPathToDosPathTakesTheLongestRootAndEscapesABackslash) {
  DriveMap map;
  map.box().mkdir("c/inner/deep");
  // The root of n: lies inside that of c:, so c/inner/deep could be c:\inner\deep or n:\deep. The
  // longer root must win.
  map.Link("n:", "c/inner");
  map.box().mkdir("c/a\\b/sub");
  Drives drives(map.windowsDir());
  EXPECT_EQ(drives.DosPath(map.host("c/inner/deep")), "n:\\deep");
  EXPECT_EQ(drives.DosPath(map.host("c/inner")), "n:\\");
  EXPECT_EQ(drives.DosPath(map.host("c")), "c:\\");
  // "c/innerx" begins with the text of n:'s root but is not below it, so a match must end at a
  // whole path component. The folder was never created, so the answer does not need it to exist.
  EXPECT_EQ(drives.DosPath(map.host("c/innerx")), "c:\\innerx");
  EXPECT_EQ(drives.DosPath(map.host("elsewhere")), "");
  EXPECT_EQ(drives.DosPath(map.host("c/a\\b/sub")), QStringLiteral("c:\\a\uFFFD5Cb\\sub"));
  EXPECT_EQ(platform::HostPathBytes(drives.HostPath(QStringLiteral("c:\\a\uFFFD5Cb\\sub"))),
            QFile::encodeName(map.host("c/a\\b/sub")));
}

// A drive whose folder's name is not UTF-8 (a medium labelled on another
// system): its root, its readiness, the way back from a host path, and a
// relative path against a working directory of such a name, all by bytes.
TEST(DrivesPaths, ARootWhoseNameIsNotUtf8IsReadyAndReachedByItsBytes) {
  DriveMap map;
  // The byte 0xE9 opens a three-byte UTF-8 sequence that never follows, so the name is not valid
  // UTF-8. It is built as bytes and passed to the system calls directly.
  const QByteArray root = QFile::encodeName(map.host("c")) + "/caf\xE9";
  ASSERT_EQ(::mkdir(root.constData(), 0755), 0);
  ASSERT_EQ(::mkdir((root + "/sub").constData(), 0755), 0);
  const QByteArray link = QFile::encodeName(map.windowsDir()) + "/dosdevices/g:";
  // The system resolves the link from the dosdevices folder that holds it, not from the working
  // directory.
  ASSERT_EQ(::symlink("../../../c/caf\xE9", link.constData()), 0) << "a relative link";
  Drives drives(map.windowsDir());
  const QString rootText = platform::HostPathText(root);
  EXPECT_EQ(drives.Root("g:"), rootText);
  EXPECT_TRUE(drives.IsReady("g:"));
  EXPECT_EQ(drives.DosPath(rootText + "/sub"), "g:\\sub");
  EXPECT_EQ(platform::HostPathBytes(drives.HostPath("g:\\sub")), root + "/sub");

  ASSERT_EQ(::chdir(root.constData()), 0);
  EXPECT_EQ(platform::HostWorkingDirectory(), rootText);
  EXPECT_EQ(platform::HostAbsolutePath("sub/../sub/."), rootText + "/sub");
  // Drives was built before the chdir, yet the relative path is resolved against the working
  // directory of this moment.
  EXPECT_EQ(drives.DosPath("sub"), "g:\\sub");
}

TEST(DrivesCurrent, EachDriveKeepsItsOwnCurrentDirectory) {
  DriveMap map;
  map.box().mkdir("c/doc/old");
  map.box().mkdir("e/music");
  Drives drives(map.windowsDir());
  drives.SetCurrentDrive("c:");
  EXPECT_EQ(drives.CurrentDirectory("c:"), "c:\\");

  drives.SetCurrentDirectory("C:\\DOC\\OLD");
  // e: is not the current drive, so this only changes the directory remembered for e:. The process
  // stays in c/doc/old.
  drives.SetCurrentDirectory("e:\\Music");
  EXPECT_EQ(drives.CurrentDirectory("c:"), "c:\\doc\\old");
  EXPECT_EQ(drives.CurrentDirectory("e:"), "e:\\music");
  EXPECT_EQ(drives.CurrentDirectory(), "c:\\doc\\old");
  EXPECT_EQ(QDir::currentPath(), map.host("c/doc/old"));  // only the current drive moves it

  drives.SetCurrentDirectory("..");  // relative to the current directory
  EXPECT_EQ(drives.CurrentDirectory("c:"), "c:\\doc");
  drives.SetCurrentDrive("e:");
  EXPECT_EQ(QDir::currentPath(), map.host("e/music"));
  EXPECT_EQ(drives.HostPath("x.txt"), map.host("e/music/x.txt"));
  // A drive letter without a backslash is relative to that drive's own directory: c: is at \doc,
  // so "c:old" is c/doc/old even while e: is current.
  EXPECT_EQ(drives.HostPath("c:old"), map.host("c/doc/old"));
  drives.SetCurrentDrive("c:");
  EXPECT_EQ(QDir::currentPath(), map.host("c/doc"));
}

TEST(DrivesCurrent, FailuresLeaveTheCurrentPlace) {
  DriveMap map;
  map.box().mkdir("c/doc");
  map.box().write("c/file.txt", "x");
  Drives drives(map.windowsDir());
  drives.SetCurrentDrive("c:");
  drives.SetCurrentDirectory("c:\\doc");
  // A missing folder and a plain file give the same error as a directory. A drive without its
  // medium and a drive without a link each keep their own.
  EXPECT_EQ(ErrorOf([&] { drives.SetCurrentDirectory("c:\\nowhere"); }), platform::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { drives.SetCurrentDirectory("c:\\file.txt"); }), platform::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { drives.SetCurrentDirectory("d:\\"); }), platform::kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { drives.SetCurrentDrive("d:"); }), platform::kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { drives.SetCurrentDrive("q:"); }), platform::kErrDeviceUnavailable);
  EXPECT_EQ(drives.CurrentDrive(), "c:");
  EXPECT_EQ(drives.CurrentDirectory(), "c:\\doc");

  QDir(map.host("c/doc")).removeRecursively();  // its directory vanishes
  // Leaving c: and coming back makes it the current drive again while its remembered directory is
  // gone, and it falls back to the root.
  drives.SetCurrentDrive("e:");
  drives.SetCurrentDrive("c:");
  EXPECT_EQ(drives.CurrentDirectory(), "c:\\");
}

TEST(DrivesCurrent, StartsAtTheWorkingDirectory) {
  DriveMap map;
  map.box().mkdir("e/Start Here");
  // This must come before the construction, which reads the working directory to choose the
  // starting drive and directory. Other drives start at their roots.
  QDir::setCurrent(map.host("e/Start Here"));
  Drives drives(map.windowsDir());
  EXPECT_EQ(drives.CurrentDrive(), "e:");
  EXPECT_EQ(drives.CurrentDirectory(), "e:\\Start Here");
  EXPECT_EQ(drives.CurrentDirectory("c:"), "c:\\");

  map.box().mkdir("e/a\\b/c");  // a "\\" in a name is named by its escape
  QDir::setCurrent(map.host("e/a\\b/c"));
  EXPECT_EQ(Drives(map.windowsDir()).CurrentDirectory(), QStringLiteral("e:\\a\uFFFD5Cb\\c"));

  QDir::setCurrent(map.host("config"));  // outside every drive: the first drive's root
  Drives outside(map.windowsDir());
  EXPECT_EQ(outside.CurrentDirectory(), "c:\\");
  // The test program itself lies outside every drive of this map.
  EXPECT_EQ(outside.ProgramDirectory(), "c:\\");
}

TEST(DrivesCurrent, ProgramDirectoryIsTheExecutablesFolder) {
  testing_support::Sandbox box;
  Drives drives(box.windowsDir());
  // Without a drive map c: is the host root, so the program's folder has a DOS path wherever it
  // lies and can be turned back.
  EXPECT_EQ(drives.HostPath(drives.ProgramDirectory()), QCoreApplication::applicationDirPath());
}

TEST(DrivesFiles, FindNormalFileGivesTheDiskSpellingOfRegularVisibleFiles) {
  DriveMap map;
  map.box().write("c/doc/Read Me.TXT", "x");
  map.box().write("c/doc/.hidden", "x");
  map.box().write("c/doc/b.exe", "x");
  map.box().mkdir("c/doc/folder");
  // A link to a regular file counts as a file under its own name, while the dangling one below
  // must not be found.
  QFile::link(map.host("c/doc/b.exe"), map.host("c/doc/link.exe"));
  QFile::link(map.host("c/doc/gone"), map.host("c/doc/dangling.exe"));
  Drives drives(map.windowsDir());
  // The rows "read me.txt" and "c:read me.txt" need this drive and directory.
  drives.SetCurrentDrive("c:");
  drives.SetCurrentDirectory("c:\\doc");
  const struct {
    const char* dos;
    const char* found;
  } cases[] = {
      {"c:\\doc\\read me.txt", "Read Me.TXT"},
      {"c:\\DOC\\READ ME.TXT", "Read Me.TXT"},
      {"read me.txt", "Read Me.TXT"},
      {"c:read me.txt", "Read Me.TXT"},
      {"c:\\doc\\link.exe", "link.exe"},
      {"c:\\doc\\*.EXE", "b.exe"},
      {"c:\\doc\\.hidden", ""},
      {"c:\\doc\\folder", ""},
      {"c:\\doc\\dangling.exe", ""},
      {"c:\\doc\\none.txt", ""},
      {"c:\\doc\\", ""},
      {"c:\\nowhere\\a.txt", ""},
      {"d:\\a.txt", ""},
      {"q:\\a.txt", ""},
  };
  // Whatever cannot be found gives an empty name. That includes d: and q:, for which HostPath and
  // SetCurrentDrive throw instead.
  for (const auto& k : cases) EXPECT_EQ(drives.FindNormalFile(k.dos), k.found) << k.dos;
}

}  // namespace
