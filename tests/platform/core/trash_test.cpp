/*
 * Checks how files move to the trash on a real file system, each test in a sandbox of its own. The
 * fixture points XDG_DATA_HOME into the sandbox, so MoveToTrash finds its home trash there and not
 * in the user's own data directory. Two tests mount a tmpfs inside the sandbox to get a second
 * file system, and skip where that cannot be done. Beyond the returned outcome, the tests look at
 * what is on disk afterwards.
 */
#include "platform/core/files/trash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <functional>

#include "platform/core/base/error.h"
#include "support/file_system_fixtures.h"
#include "support/sandbox.h"

namespace {

using platform::MoveToTrash;
using platform::TrashOutcome;
using testing_support::MountedTmpfs;
using testing_support::Sandbox;

// Points the home trash into the sandbox, on the same file system as its files.
class TrashTest : public ::testing::Test {
 protected:
  // old_ takes the value before the body replaces it. box is declared ahead of old_, so its path
  // is ready by then.
  TrashTest() : old_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(box.path("data")));
  }
  // A variable that was unset comes back set but empty, which the XDG rules treat as unset.
  ~TrashTest() override { qputenv("XDG_DATA_HOME", old_); }

  QString TrashPath(const QString& relative) const { return box.path("data/Trash/" + relative); }
  // Gives an empty array for a missing record, so isEmpty() also tells whether the record exists.
  QByteArray TrashInfo(const QString& name) const {
    QFile f(TrashPath("info/" + name + ".trashinfo"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  Sandbox box;

 private:
  QByteArray old_;
};

TEST_F(TrashTest, AFileGoesToTheHomeTrashWithItsOriginalPath) {
  const QString path = box.write("d/a b%.txt", "keep me");
  EXPECT_EQ(MoveToTrash(path), TrashOutcome::kTrashed);
  EXPECT_FALSE(QFileInfo::exists(path));
  QFile kept(TrashPath("files/a b%.txt"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "keep me");
  const QByteArray text = TrashInfo("a b%.txt");
  EXPECT_TRUE(text.startsWith("[Trash Info]\nPath=")) << text.constData();
  // The space and the percent sign in the name show the escaping: a b%.txt is recorded as
  // a%20b%25.txt, while slashes stay as they are.
  EXPECT_TRUE(
      text.contains("Path=" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "\n"));
  EXPECT_TRUE(text.contains("\nDeletionDate=")) << text.constData();
}

TEST_F(TrashTest, TheSameNameTwiceKeepsBoth) {
  const QString path = box.write("d/a.txt", "first");
  EXPECT_EQ(MoveToTrash(path), TrashOutcome::kTrashed);
  box.write("d/a.txt", "second");
  EXPECT_EQ(MoveToTrash(path), TrashOutcome::kTrashed);
  EXPECT_TRUE(QFileInfo::exists(TrashPath("files/a.txt")));
  // The number follows the whole name, extension included, and the info record must match it:
  // a.txt.2.trashinfo.
  EXPECT_TRUE(QFileInfo::exists(TrashPath("files/a.txt.2")));
  EXPECT_FALSE(TrashInfo("a.txt.2").isEmpty());
}

TEST_F(TrashTest, AMissingFileIsAnErrorAndNothingIsDeleted) {
  try {
    (void)MoveToTrash(box.path("d/none.txt"));
    ADD_FAILURE() << "no error for a missing file";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrFileNotFound);
  }
}

TEST_F(TrashTest, AnotherFileSystemUsesItsTopDirectoryTrash) {
  MountedTmpfs fs(box.path("mnt"));
  if (!fs.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; the top-directory trash is not tested";
  const QString uid = QString::number(::geteuid());

  const QString a = box.write("mnt/sub/a.txt", "a");
  EXPECT_EQ(MoveToTrash(a), TrashOutcome::kTrashed);
  EXPECT_TRUE(QFileInfo::exists(box.path("mnt/.Trash-" + uid + "/files/a.txt")));
  QFile info(box.path("mnt/.Trash-" + uid + "/info/a.txt.trashinfo"));
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  EXPECT_TRUE(info.readAll().contains("\nPath=sub/a.txt\n"));  // relative to the top directory
}

// Where the top-directory trash is taken by something else, nothing takes the
// file: it stays where it is, and so does what is in the trash's way.
TEST_F(TrashTest, NoUsableTrashLeavesTheFileAndDeletingIsASeparateStep) {
  MountedTmpfs fs(box.path("mnt"));
  if (!fs.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; a file system without trash is not tested";
  const QString trashDir = box.path("mnt/.Trash-" + QString::number(::geteuid()));
  box.mkdir("elsewhere");
  const std::function<void()> inTheWay[] = {
      [&] { box.write("mnt/.Trash-" + QString::number(::geteuid()), "in the way"); },
      [&] { QFile::link(box.path("elsewhere"), trashDir); },
  };
  for (const auto& block : inTheWay) {
    // Removes the link itself and not its target, so the next block can take the same name. In the
    // first round there is nothing to remove, and the result is ignored.
    QFile::remove(trashDir);
    block();
    const QString b = box.write("mnt/sub/b.txt", "b");
    EXPECT_EQ(MoveToTrash(b), TrashOutcome::kNoTrash);
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_TRUE(QDir(box.path("elsewhere")).isEmpty()) << "nothing made through the link";
    platform::DeleteWithoutTrash(b);
    EXPECT_FALSE(QFileInfo::exists(b));
  }
}

}  // namespace
