/*
 * Runs the copy, rename and directory operations on real files and checks both the error number
 * and what is left on disk. The fixture moves the user's data folder into the sandbox, so replaced
 * files land in data/Trash there and can be inspected. After a refused operation the old contents
 * must be intact and, where the folder is listed, no temporary file may remain. The data folder is
 * an environment variable of the whole process, so the fixture puts the old value back.
 */
#include "platform/core/files/file_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

#include "platform/core/base/error.h"
#include "platform/core/files/file_copy.h"
#include "support/file_size_limit.h"
#include "support/file_system_fixtures.h"
#include "support/sandbox.h"

namespace {

using testing_support::Sandbox;

// The answer to "delete it for good?" where no Trash takes the target: no.
bool KeepOld() { return false; }

// Turns a platform::Error into its number, so that a test can go on to inspect the disk after a
// failure. 0 means that nothing was thrown.
int ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const platform::Error& e) {
    return e.number();
  }
  return 0;
}

class FileOperationsTest : public ::testing::Test {
 protected:
  // The old value is saved in the initializer, before the body overwrites the variable.
  FileOperationsTest() : old_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(box.path("data")));
  }
  ~FileOperationsTest() override { qputenv("XDG_DATA_HOME", old_); }

  // Hidden entries are included so that a leftover temporary file with a leading dot would show.
  // Sorting by name makes the list comparable with a fixed one.
  QStringList Names(const QString& dir) const {
    return QDir(box.path(dir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  Sandbox box;

 private:
  QByteArray old_;
};

TEST_F(FileOperationsTest, ACopyKeepsTheBytesPermissionsAndTime) {
  QByteArray bytes(300000, '\0');
  // The cast keeps the low eight bits, so byte 37 is 259 - 256 = 3. All 256 values occur, zero
  // bytes among them.
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const QString from = box.write("a/src.bin", bytes);
  ::chmod(QFile::encodeName(from).constData(), 0640);
  // A time far in the past cannot be mistaken for the moment of the copy.
  const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000000000);
  QFile f(from);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(stamp, QFileDevice::FileModificationTime));
  f.close();

  platform::CopyFileReplacing(from, box.path("a/copy.bin"), KeepOld);
  EXPECT_EQ(box.read("a/copy.bin"), bytes);
  const QFileInfo copy(box.path("a/copy.bin"));
  // The source has mode 0640, while a new file under the common umask 022 would get 0644, so a
  // match shows that the mode was carried over.
  EXPECT_EQ(copy.permissions(), QFileInfo(from).permissions());
  EXPECT_EQ(copy.lastModified(), stamp);
  EXPECT_EQ(Names("a"), QStringList({"copy.bin", "src.bin"})) << "no temporary file is left";
}

// The sizes where a copy in pieces can go wrong: none, less than a block,
// one block, pieces of the copy's chunk with a tail, whole chunks; on the
// sandbox's disk and on a tmpfs, the way the copy chooses and each way of
// its own (the disks here take the first that works, so the others are
// forced). Every byte arrives.
TEST_F(FileOperationsTest, EverySizeIsCopiedByteForByteOnEitherKindOfFileSystemEachWay) {
  using Method = platform::FileCopy::Method;
  // The largest source and its copy take about 32 MiB together, which fits in 80 MiB. Where the
  // mount fails, only the sandbox's own disk is tried.
  testing_support::MountedTmpfs memory(box.path("tmpfs"), "80m");
  const qint64 chunk = qint64{8} << 20;
  // With a chunk of 8388608 bytes, the fourth size is 16777216 + 12288 + 77 = 16789581: two
  // chunks, three blocks and an odd tail.
  const qint64 sizes[] = {0, 1, 4096, 2 * chunk + 3 * 4096 + 77, 2 * chunk};
  QStringList folders = {"a"};
  if (memory.mounted()) folders << "tmpfs";
  for (const QString& folder : folders) {
    for (const Method way : {Method::kNone, Method::kDirect, Method::kKernel, Method::kReadWrite}) {
      for (const qint64 size : sizes) {
        const std::string what = folder.toStdString() + " way " + std::to_string(static_cast<int>(way)) +
                                 " " + std::to_string(size);
        QByteArray bytes(size, '\0');
        // The first term alone repeats every 256 bytes. The second changes with each 4096-byte
        // block, so byte 0 is 0 but byte 4096 is 1, and a block mistaken for its neighbour is
        // noticed.
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 12));
        const QString from = box.write(folder + "/src.bin", bytes);
        platform::FileCopy copy(from, box.path(folder + "/copy.bin"));
        copy.CopyOnlyBy(way);
        // The copy is never cancelled here, so CopyBytes has to return true.
        const std::atomic<bool> never{false};
        std::atomic<qint64> copied{0};
        ASSERT_TRUE(copy.CopyBytes(never, copied)) << what;
        // kNone leaves the choice to the copy, and an empty file has no bytes to move, so neither
        // case has a method to compare.
        if (way != Method::kNone && size > 0) {
          EXPECT_EQ(copy.method(), way) << what;
        }
        // Finish comes before the read below, which looks for the copy under its final name.
        copy.Finish(KeepOld);
        EXPECT_EQ(copied.load(), size) << what;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
        EXPECT_TRUE(box.read(folder + "/copy.bin") == bytes) << what;
        // The next round must start without a target, or Finish would have an old file to replace.
        QFile::remove(box.path(folder + "/copy.bin"));
      }
    }
  }
}

TEST_F(FileOperationsTest, AReplacedFileGoesToTheTrash) {
  const QString from = box.write("a/new.txt", "new");
  const QString to = box.write("a/old.txt", "old");
  // The Trash takes the old file, so KeepOld's "no" does not stop the replacement.
  platform::CopyFileReplacing(from, to, KeepOld);
  EXPECT_EQ(box.read("a/old.txt"), "new");
  EXPECT_EQ(box.read("data/Trash/files/old.txt"), "old");
}

TEST_F(FileOperationsTest, ACopyOntoItselfFailsWhateverTheNameAndTouchesNothing) {
  const QString file = box.write("a/self.txt", "whole");
  box.mkdir("b");
  ASSERT_TRUE(QFile::link(file, box.path("a/link.txt")));
  // A hard link is a second name for the same file, and resolving symbolic links does not reveal
  // that. Comparing paths would not be enough for this target.
  ASSERT_EQ(
      ::link(QFile::encodeName(file).constData(), QFile::encodeName(box.path("a/hard.txt")).constData()), 0);
  ASSERT_TRUE(QFile::link(box.path("a"), box.path("b/same-folder")));
  for (const char* target :
       {"a/self.txt", "a/link.txt", "a/hard.txt", "b/same-folder/self.txt", "a/./self.txt"}) {
    EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(file, box.path(target), KeepOld); }),
              platform::kErrFileAlreadyExists)
        << target;
    EXPECT_EQ(box.read("a/self.txt"), "whole") << target;
  }
  EXPECT_EQ(Names("a"), QStringList({"hard.txt", "link.txt", "self.txt"}));
  EXPECT_FALSE(QFileInfo::exists(box.path("data/Trash/files/self.txt")));
}

// A FIFO in the list must not hang "Cp" in its open: it is refused at once.
TEST_F(FileOperationsTest, AFifoIsNoSourceAndNeverBlocks) {
  box.mkdir("a");
  // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo(QFile::encodeName(box.path("a/pipe")).constData(), 0644), 0);
  EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(box.path("a/pipe"), box.path("a/copy"), KeepOld); }),
            platform::kErrPathFileAccess);
  EXPECT_FALSE(QFileInfo::exists(box.path("a/copy")));
}

TEST_F(FileOperationsTest, ACopyThatCannotBeWrittenLeavesTheTargetAsItWas) {
  const QString from = box.write("a/big.bin", QByteArray(200 * 1024, 'x'));
  // 200 KiB cannot fit on a 64 KiB file system, so the copy runs out of space after the small old
  // target is already in place.
  testing_support::MountedTmpfs disk(box.path("small"), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root; a full disk is not tested";
  const QString to = box.write("small/big.bin", "old bytes");
  EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(from, to, KeepOld); }), platform::kErrDiskFull);
  EXPECT_EQ(box.read("small/big.bin"), "old bytes");
  EXPECT_EQ(Names("small"), QStringList({"big.bin"})) << "no temporary file, nothing trashed";

  // The remaining refusals differ by cause: a missing source is not found, while a folder as
  // source or as target is an access error.
  EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(box.path("a/none"), box.path("a/x"), KeepOld); }),
            platform::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(box.path("a"), box.path("a/x"), KeepOld); }),
            platform::kErrPathFileAccess);
  box.mkdir("a/dir");
  EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(from, box.path("a/dir"), KeepOld); }),
            platform::kErrPathFileAccess);
  EXPECT_TRUE(QFileInfo(box.path("a/dir")).isDir());
}

TEST_F(FileOperationsTest, ACopyPastTheFileSizeLimitLeavesTheTargetAsItWas) {
  const QString from = box.write("a/big.bin", QByteArray(200 * 1024, 'x'));
  const QString to = box.write("a/old.bin", "old bytes");
  {
    // The limit object lives only in this block, so the checks afterwards run without it. Passing
    // the limit is reported with the same error as a full disk.
    testing_support::FileSizeLimit limit(64 * 1024);
    EXPECT_EQ(ErrorOf([&] { platform::CopyFileReplacing(from, to, KeepOld); }), platform::kErrDiskFull);
  }
  EXPECT_EQ(box.read("a/old.bin"), "old bytes");
  EXPECT_EQ(Names("a"), QStringList({"big.bin", "old.bin"}));
}

TEST_F(FileOperationsTest, ARenameNeverReplaces) {
  box.write("a/one.txt", "1");
  box.write("a/two.txt", "2");
  box.mkdir("a/d1");
  box.mkdir("a/d2");
  EXPECT_EQ(ErrorOf([&] { platform::RenameNoReplace(box.path("a/one.txt"), box.path("a/two.txt")); }),
            platform::kErrFileAlreadyExists);
  // Both folders are empty, a case in which the plain POSIX rename would replace the target
  // without an error, as it does for files.
  EXPECT_EQ(ErrorOf([&] { platform::RenameNoReplace(box.path("a/d1"), box.path("a/d2")); }),
            platform::kErrFileAlreadyExists);
  EXPECT_EQ(box.read("a/one.txt"), "1");
  EXPECT_EQ(box.read("a/two.txt"), "2");

  platform::RenameNoReplace(box.path("a/one.txt"), box.path("a/One.txt"));  // letter case only
  platform::RenameNoReplace(box.path("a/d1"), box.path("a/d3"));
  // Capitals sort before small letters here, so One.txt comes first.
  EXPECT_EQ(Names("a"), QStringList({"One.txt", "d2", "d3", "two.txt"}));
}

TEST_F(FileOperationsTest, DirectoriesAreMadeAndOnlyEmptyOnesRemoved) {
  platform::MakeDirectory(box.path("a"));
  EXPECT_EQ(ErrorOf([&] { platform::MakeDirectory(box.path("a")); }), platform::kErrFileAlreadyExists);
  box.write("a/f", "f");
  // A folder with something in it is refused as a whole: the file inside must survive. Once the
  // file is gone the same call succeeds.
  EXPECT_EQ(ErrorOf([&] { platform::RemoveDirectory(box.path("a")); }), platform::kErrPathFileAccess);
  EXPECT_EQ(box.read("a/f"), "f");
  QFile::remove(box.path("a/f"));
  platform::RemoveDirectory(box.path("a"));
  EXPECT_FALSE(QFileInfo::exists(box.path("a")));
}

}  // namespace
