#include "platform/core/files/pending_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "platform/core/files/checked_write.h"
#include "support/sandbox.h"

namespace {

using testing_support::Sandbox;

QStringList Names(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

bool FolderTakesUnnamedFiles(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void MakeOld(const QString& path) {
  const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(PendingFile, AWriteShowsNoNameBesideItsTargetUntilItIsInPlace) {
  Sandbox box;
  const QString path = box.write("d/a.txt", "old");
  if (!FolderTakesUnnamedFiles(box.path("d")))
    GTEST_SKIP() << "the sandbox's file system has no O_TMPFILE; the named fallback is what runs";
  QStringList seen;
  platform::WriteFileWhole(path, "new", [&](const QString&) { seen = Names(box.path("d")); });
  EXPECT_EQ(seen, QStringList({"a.txt"})) << "the new file has no name while it is written";
  EXPECT_EQ(box.read("d/a.txt"), "new");
  EXPECT_EQ(Names(box.path("d")), QStringList({"a.txt"}));

  {
    platform::PendingFile dropped(path);
    ASSERT_EQ(::write(dropped.fd(), "xyz", 3), 3);
  }
  EXPECT_EQ(Names(box.path("d")), QStringList({"a.txt"}));
  EXPECT_EQ(box.read("d/a.txt"), "new") << "a pending file dropped changes nothing";
}

// What the sweep removes: only a file of our pattern and of this user that
// no writer holds and that has rested; everything else stays.
TEST(PendingFile, TheSweepRemovesOnlyStaleTemporaryFilesOfOurPattern) {
  Sandbox box;
  const QString prefix = platform::TemporaryFilePrefix("a.txt");
  ASSERT_EQ(prefix, ".a.txt.quorvin-");
  struct Case {
    QString name;
    bool old;
    bool removed;
  };
  const Case cases[] = {
      {prefix + "Ab12Cd", true, true},          // left by a killed write
      {".b b.txt.quorvin-zz99ZZ", true, true},  // any name's temporary file
      {prefix + "Xy34Zw", false, false},        // changed a moment ago: a write may be starting
      {prefix + "Ab12C", true, false},          // five characters: not ours
      {prefix + "Ab12C!", true, false},
      {"a.txt.quorvin-Ab12Cd", true, false},  // no leading dot
      {".a.txt.quorvin-Ab12Cd.bak", true, false},
      {"a.txt", true, false},
  };
  for (const Case& c : cases) {
    box.write("d/" + c.name, "bytes");
    if (c.old) MakeOld(box.path("d/" + c.name));
  }
  // One held by a living writer, one a folder, one a link: all stay.
  const QString held = box.write("d/" + prefix + "Held00", "writing");
  MakeOld(held);
  const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  box.mkdir("d/" + prefix + "Folder");
  MakeOld(box.path("d/" + prefix + "Folder"));
  QFile::link(box.path("d/a.txt"), box.path("d/" + prefix + "Link00"));
  MakeOld(box.path("d/" + prefix + "Link00"));

  platform::SweepStaleTemporaryFiles(box.path("d"));
  ::close(fd);

  const QStringList left = Names(box.path("d"));
  for (const Case& c : cases) EXPECT_EQ(!left.contains(c.name), c.removed) << c.name.toStdString();
  EXPECT_TRUE(left.contains(prefix + "Held00"));
  EXPECT_TRUE(left.contains(prefix + "Folder"));
  EXPECT_TRUE(left.contains(prefix + "Link00"));
}

// Whether the process has a file open in dir that is not yet there: the copy
// under way.
bool WritingInto(qint64 pid, const QString& dir) {
  for (const QFileInfo& fd :
       QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::AllEntries | QDir::System)) {
    const QString target = fd.symLinkTarget();
    if (target.startsWith(dir + u'/') && !target.endsWith("/src.bin")) return true;
  }
  return false;
}

// "Cp" killed at any moment of a large copy: the folder holds what it held,
// or that and the whole copy when the kill came after it was done.
TEST(PendingFile, ACopyKilledTenTimesLeavesNothingNewInTheFolder) {
  Sandbox box;
  QByteArray bytes(256 << 20, '\0');
  for (qsizetype i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i >> 12);
  const QString source = box.write("d/src.bin", bytes);
  const QString dir = QFileInfo(source).absolutePath();
  int killedWhileWriting = 0;
  for (int run = 0; run < 10; ++run) {
    QProcess copy;
    copy.start(QStringLiteral(QUORVIN_COPY_HELPER), {source, dir + "/copy.bin"});
    ASSERT_TRUE(copy.waitForStarted());
    const qint64 pid = copy.processId();
    bool ended = false;
    while (!(ended = copy.waitForFinished(1)) && !WritingInto(pid, dir)) {
    }
    if (!ended) {
      ++killedWhileWriting;
      QThread::usleep(static_cast<unsigned long>(run) * 3000);  // at other points of the copy
      ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    copy.waitForFinished();
    const QStringList left = Names(dir);
    if (left.contains("copy.bin")) {
      EXPECT_EQ(box.read("d/copy.bin"), bytes) << "run " << run << ": a copy in place is whole";
      QFile::remove(dir + "/copy.bin");
      continue;
    }
    EXPECT_EQ(left, QStringList({"src.bin"})) << "run " << run;
  }
  EXPECT_GT(killedWhileWriting, 5) << "the kills came during the copies";
  EXPECT_EQ(Names(dir), QStringList({"src.bin"}));
}

}  // namespace
