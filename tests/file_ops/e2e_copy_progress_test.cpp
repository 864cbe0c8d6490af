// End to end: "Cp" of a 1 GB file in the built program on a virtual display.
// The copy's reads are slowed to 200 MB/s (a blkio cgroup), so that it takes
// seconds as on a slow disk: its progress window shows, the window manager's
// ping is answered throughout, and "ｷｬﾝｾﾙ" leaves nothing behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>

#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "x_ping.h"
#include "x_program.h"

namespace {

using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;

// A blkio (cgroup v1) group that reads from one disk at a set rate, while
// the object lives.
class ReadThrottle {
 public:
  ReadThrottle(const QString& onDiskOf, qint64 bytesPerSecond)
      : dir_(QStringLiteral("/sys/fs/cgroup/blkio/quorvin-test-%1").arg(::getpid())) {
    struct stat st {};
    if (::stat(QFile::encodeName(onDiskOf).constData(), &st) != 0 || !QDir().mkdir(dir_)) return;
    QFile limit(dir_ + "/blkio.throttle.read_bps_device");
    ok_ = limit.open(QIODevice::WriteOnly) &&
          limit.write(QByteArray::number(major(st.st_dev)) + ':' + QByteArray::number(minor(st.st_dev)) +
                      ' ' + QByteArray::number(bytesPerSecond)) > 0 &&
          limit.flush();
  }
  ~ReadThrottle() { QDir().rmdir(dir_); }
  bool ok() const { return ok_; }
  bool Add(qint64 pid) const {
    QFile procs(dir_ + "/cgroup.procs");
    return procs.open(QIODevice::WriteOnly) && procs.write(QByteArray::number(pid)) > 0 && procs.flush();
  }

 private:
  QString dir_;
  bool ok_ = false;
};

struct Targets {
  QPoint firstFile, Cp;
};

Targets MeasureTargets() {
  ProgramFiles files;
  testing_support::ProgramSession run(files);
  const QWidget* window = run.form.Form.widget();
  const QWidget* list = run.form.File1.widget();
  const QWidget* cp = run.form.Command2.widget();
  return {list->mapTo(window, QPoint(list->width() / 2, 8)), cp->mapTo(window, cp->rect().center())};
}

// 1 GB of text lines on the disk and not in the page cache, so that reading it takes time.
void WriteUncached(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray block(1 << 20, '\0');
  for (int i = 0; i < block.size(); ++i) block[i] = i % 64 == 63 ? '\n' : static_cast<char>('a' + i % 26);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(f.write(block), block.size());
  ASSERT_TRUE(f.flush());
  ASSERT_EQ(::fsync(f.handle()), 0);
  ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED);
}

QStringList Names(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

TEST(CopyProgressEndToEnd, AGigabyteCopyShowsItsProgressAnswersThroughoutAndCancelLeavesNothing) {
  QApplication::setFont(platform::UiFont());
  VirtualDisplay display;
  if (!display.ok()) GTEST_SKIP() << "Xvfb did not start";
  ProgramFiles files;
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(files.box.path("data")));
  const QString big = files.box.path("big.txt");  // an extension the file list shows
  WriteUncached(big);
  ReadThrottle throttle(big, 200 << 20);
  if (!throttle.ok())
    GTEST_SKIP() << "no blkio cgroup to slow the disk (needs root and cgroup v1 blkio); a copy this fast "
                    "ends before its window shows";
  const Targets targets = MeasureTargets();

  Program program(display, files);
  ASSERT_TRUE(program.shown());
  ASSERT_TRUE(throttle.Add(program.pid()));
  program.click(targets.firstFile);
  program.click(targets.Cp);
  if (program.awaitWindow(QStringLiteral("ファイルのコピー")).isEmpty()) {
    program.screenshot("/tmp/w21-shot.png");
    for (const QString& w : program.windows()) std::cout << "window " << w.toStdString() << "\n";
    FAIL() << "the save dialog opens";
  }
  program.keys({QStringLiteral("ctrl+a")});
  program.type(QStringLiteral("copy.txt"));
  program.keys({QStringLiteral("Return")});

  const QString progress = program.awaitWindow(QStringLiteral("コピー"));
  ASSERT_FALSE(progress.isEmpty()) << "the progress window shows";
  double longest = 0;
  for (int i = 0; i < 10; ++i) {
    const double roundTrip =
        testing_support::PingRoundTripMs(display.name(), program.window().toULong(), 3000);
    EXPECT_GE(roundTrip, 0) << "ping " << i << " answered during the copy";
    longest = std::max(longest, roundTrip);
    QTest::qWait(30);
  }
  ASSERT_TRUE(program.windows().contains(progress)) << "the copy still runs";
  // For a person to look at: the bar on its way.
  EXPECT_FALSE(
      program.screenshotOf(progress, QStringLiteral(QUORVIN_BUILD_DIR "/e2e-copy-progress.png")).isNull());
  std::cout << "longest _NET_WM_PING round trip during the copy: " << longest << " ms\n";
  RecordProperty("longest_ping_ms", QString::number(longest, 'f', 1).toStdString());

  // "ｷｬﾝｾﾙ" sits at the foot of the window, in the middle.
  const QString shell = QString::fromLocal8Bit([&] {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    p.setProcessEnvironment(env);
    p.start("xdotool", {"getwindowgeometry", "--shell", progress});
    p.waitForFinished(5000);
    return p.readAllStandardOutput();
  }());
  int width = 0, height = 0;
  for (const QString& line : shell.split('\n')) {
    if (line.startsWith("WIDTH=")) width = line.mid(6).toInt();
    if (line.startsWith("HEIGHT=")) height = line.mid(7).toInt();
  }
  program.clickIn(progress, QPoint(width / 2, height - 24));
  QDeadlineTimer deadline(5000);
  while (program.windows().contains(progress) && !deadline.hasExpired()) QTest::qWait(20);
  EXPECT_FALSE(program.windows().contains(progress)) << "Cancel closes it";
  EXPECT_GE(testing_support::PingRoundTripMs(display.name(), program.window().toULong(), 3000), 0);
  QStringList left = Names(files.box.root());
  left.removeAll("config");  // the program's own settings
  EXPECT_EQ(left, QStringList({"big.txt"})) << "no copy, no temporary file";

  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
  qputenv("XDG_DATA_HOME", oldDataHome);
}

}  // namespace
