/*
 * Checks that writing a file whole either puts the complete new contents in place or throws and
 * leaves the old file as it was. Each test works in its own sandbox folder and reads the result
 * back. Several also list the folder, as a leftover temporary file would not show in the contents.
 * Failures are provoked with a file size limit, with unwritable targets and with a hook that
 * throws.
 */
#include "platform/core/files/checked_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/base/error.h"
#include "support/file_size_limit.h"
#include "support/sandbox.h"

namespace {

using platform::Error;
using platform::WriteFileWhole;
using testing_support::FileSizeLimit;
using testing_support::Sandbox;

// Hidden entries are included so that a temporary file whose name starts with a dot is found too;
// sorting by name makes the list comparable.
QStringList Entries(const Sandbox& box, const QString& dir) {
  return QDir(box.path(dir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(CheckedWrite, ReplacesTheFileWholeAndKeepsItsPermissions) {
  Sandbox box;
  const QString path = box.write("d/a.txt", "old");
  chmod(QFile::encodeName(path).constData(), 0640);
  WriteFileWhole(path, "new contents");
  EXPECT_EQ(box.read("d/a.txt"), "new contents");
  struct stat st {};
  stat(QFile::encodeName(path).constData(), &st);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(box, "d"), QStringList{"a.txt"});  // no temporary file left
}

TEST(CheckedWrite, MakesANewFileAndWritesThroughALink) {
  Sandbox box;
  box.mkdir("d");
  WriteFileWhole(box.path("d/new.txt"), "");
  EXPECT_TRUE(QFileInfo::exists(box.path("d/new.txt")));
  EXPECT_EQ(box.read("d/new.txt"), "");

  box.write("d/real.txt", "old");
  QFile::link(box.path("d/real.txt"), box.path("d/link.txt"));
  WriteFileWhole(box.path("d/link.txt"), "through");
  // A replace that renamed over the link itself would turn it into a plain file and leave real.txt
  // with its old contents.
  EXPECT_TRUE(QFileInfo(box.path("d/link.txt")).isSymLink());
  EXPECT_EQ(box.read("d/real.txt"), "through");
}

TEST(CheckedWrite, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
  Sandbox box;
  const QByteArray old(6466, 'o');
  const QString path = box.write("d/big.ini", old);
  {
    // The new 8000 bytes cross the 4096 limit part of the way through. The block ends the limit
    // before the old file is read back.
    FileSizeLimit limit(4096);
    try {
      WriteFileWhole(path, QByteArray(8000, 'n'));
      ADD_FAILURE() << "a write past the disk's room reported success";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), platform::kErrDiskFull) << e.what();
    }
  }
  EXPECT_EQ(box.read("d/big.ini"), old);
  EXPECT_EQ(Entries(box, "d"), QStringList{"big.ini"});
}

TEST(CheckedWrite, RefusesWhatCannotBeWritten) {
  Sandbox box;
  box.mkdir("d/folder");
  EXPECT_THROW(WriteFileWhole(box.path("d/folder"), "x"), Error);         // a directory
  EXPECT_THROW(WriteFileWhole(box.path("d/missing/a.txt"), "x"), Error);  // no such folder
  EXPECT_TRUE(QFileInfo(box.path("d/folder")).isDir());
}

TEST(CheckedWrite, TheHookRunsOnlyOnceTheNewFileIsCompleteAndCanStopTheReplace) {
  Sandbox box;
  const QString path = box.write("d/a.txt", "old");
  {
    // With room for 2 bytes, the 8 of "too long" cannot be completed, so the hook must not be
    // reached.
    FileSizeLimit limit(2);
    bool ran = false;
    EXPECT_THROW(WriteFileWhole(path, "too long", [&](const QString&) { ran = true; }), Error);
    EXPECT_FALSE(ran) << "a write that failed must not touch the old file";
  }
  // The hook's own error reaches the caller, and the old file stays in place.
  EXPECT_THROW(WriteFileWhole(path, "new", [](const QString&) { throw Error(70, "no"); }), Error);
  EXPECT_EQ(box.read("d/a.txt"), "old");
  QString seen;
  // The hook gets the resolved path while the old file is still there, so it can move that file
  // away as a backup. The replace must then succeed with nothing left at the target.
  WriteFileWhole(path, "new", [&](const QString& target) {
    seen = target;
    QFile::rename(target, box.path("d/kept.txt"));
  });
  EXPECT_EQ(seen, QFileInfo(path).canonicalFilePath());
  EXPECT_EQ(box.read("d/kept.txt"), "old");
  EXPECT_EQ(box.read("d/a.txt"), "new");
  EXPECT_EQ(Entries(box, "d"), (QStringList{"a.txt", "kept.txt"}));
}

}  // namespace
