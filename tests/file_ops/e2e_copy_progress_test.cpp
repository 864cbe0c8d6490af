// End to end: "Cp" of a 1 GB file in the built program on a virtual display.
// The copy's reads are slowed to 200 MB/s (a blkio cgroup), so that it takes
// seconds as on a slow disk: its progress window shows, the window manager's
// ping is answered throughout, "ｷｬﾝｾﾙ" leaves nothing behind, and neither
// does a kill.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QTest>
#include <algorithm>
#include <memory>

#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_ping.h"
#include "support/x_program.h"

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
  QPoint firstFile, Cp, Md;
};

Targets MeasureTargets() {
  ProgramFiles files;
  testing_support::ProgramSession run(files);
  const QWidget* window = run.form.Form.widget();
  const QWidget* list = run.form.File1.widget();
  const QWidget* cp = run.form.Command2.widget();
  const QWidget* md = run.form.Command6.widget();
  return {list->mapTo(window, QPoint(list->width() / 2, 8)), cp->mapTo(window, cp->rect().center()),
          md->mapTo(window, md->rect().center())};
}

// 1 GB of text lines on the disk.
void WriteBig(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray block(1 << 20, '\0');
  for (int i = 0; i < block.size(); ++i) block[i] = i % 64 == 63 ? '\n' : static_cast<char>('a' + i % 26);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(f.write(block), block.size());
  ASSERT_TRUE(f.flush());
  ASSERT_EQ(::fsync(f.handle()), 0);
}

// Out of the page cache, so that reading it takes the disk's time.
void DropFromCache(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED);
}

QStringList Names(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

// A folder with big.txt, the program started in it, its reads slowed.
class CopyEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    QApplication::setFont(platform::UiFont());
    if (!display_.ok()) GTEST_SKIP() << "Xvfb did not start";
    oldDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(files_.box.path("data")));
    WriteBig(big_);
    ASSERT_FALSE(HasFatalFailure());
    throttle_ = std::make_unique<ReadThrottle>(big_, 200 << 20);
    if (!throttle_->ok())
      GTEST_SKIP() << "no blkio cgroup to slow the disk (needs root and cgroup v1 blkio); a copy this "
                      "fast ends before its window shows";
    targets_ = MeasureTargets();
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome_); }

  // "Cp" of big.txt to copy.txt, through the save dialog; the progress
  // window's id once it shows, or empty.
  QString StartCopy(Program& program) const {
    DropFromCache(big_);
    if (!throttle_->Add(program.pid())) return {};
    program.click(targets_.firstFile);
    program.click(targets_.Cp);
    if (program.awaitWindow(QStringLiteral("ファイルのコピー")).isEmpty()) return {};
    program.keys({QStringLiteral("ctrl+a")});
    program.type(QStringLiteral("copy.txt"));
    program.keys({QStringLiteral("Return")});
    return program.awaitWindow(QStringLiteral("コピー"));
  }
  // What is in the folder besides the program's own settings.
  QStringList UserFiles() const {
    QStringList names = Names(files_.box.root());
    names.removeAll(QStringLiteral("config"));
    return names;
  }
  double Ping(const Program& program) const {
    return testing_support::PingRoundTripMs(display_.name(), program.window().toULong(), 3000);
  }
  QSize SizeOf(const QString& window) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_.name());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"),
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    p.waitForFinished(5000);
    QSize size;
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n')) {
      if (line.startsWith(QLatin1String("WIDTH="))) size.setWidth(line.mid(6).toInt());
      if (line.startsWith(QLatin1String("HEIGHT="))) size.setHeight(line.mid(7).toInt());
    }
    return size;
  }

  VirtualDisplay display_;
  ProgramFiles files_;
  QString big_ = files_.box.path(QStringLiteral("big.txt"));  // an extension the file list shows
  std::unique_ptr<ReadThrottle> throttle_;
  Targets targets_;

 private:
  QByteArray oldDataHome_;
};

TEST_F(CopyEndToEnd, AGigabyteCopyShowsItsProgressAnswersThroughoutAndCancelLeavesNothing) {
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  const QString progress = StartCopy(program);
  ASSERT_FALSE(progress.isEmpty()) << "the progress window shows";
  double longest = 0;
  for (int i = 0; i < 10; ++i) {
    const double roundTrip = Ping(program);
    EXPECT_GE(roundTrip, 0) << "ping " << i << " answered during the copy";
    longest = std::max(longest, roundTrip);
    QTest::qWait(30);
  }
  ASSERT_TRUE(program.windows().contains(progress)) << "the copy still runs";
  // The bar moves on as the copy goes (the first picture is kept for a person to look at).
  const QImage earlier =
      program.screenshotOf(progress, QStringLiteral(QUORVIN_BUILD_DIR "/e2e-copy-progress.png"));
  QTest::qWait(300);
  const QImage later =
      program.screenshotOf(progress, QStringLiteral(QUORVIN_BUILD_DIR "/e2e-copy-later.png"));
  ASSERT_FALSE(earlier.isNull());
  EXPECT_NE(earlier, later) << "the window repaints during the copy";
  std::cout << "longest _NET_WM_PING round trip during the copy: " << longest << " ms\n";
  RecordProperty("longest_ping_ms", QString::number(longest, 'f', 1).toStdString());

  // A click on "Md" in the main window meanwhile waits for the end of the
  // command: its name dialog does not open during the copy, but after it.
  program.click(targets_.Md);
  QTest::qWait(300);
  ASSERT_TRUE(program.windows().contains(progress)) << "the copy still runs";
  EXPECT_TRUE(program.windowNamed(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ")).isEmpty()) << "no name dialog during the copy";

  // "ｷｬﾝｾﾙ" sits at the foot of the window, in the middle.
  const QSize size = SizeOf(progress);
  program.clickIn(progress, QPoint(size.width() / 2, size.height() - 24));
  EXPECT_TRUE(testing_support::WaitUntil([&] { return !program.windows().contains(progress); }))
      << "Cancel closes it";
  const QString nameDialog = program.awaitWindow(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"));
  EXPECT_FALSE(nameDialog.isEmpty()) << "the click on Md is handled after the copy";
  if (!nameDialog.isEmpty()) {
    program.closeByFrame(nameDialog);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !program.windows().contains(nameDialog); }));
  }
  EXPECT_GE(Ping(program), 0);
  EXPECT_EQ(UserFiles(), QStringList({"big.txt"})) << "no copy, no temporary file";

  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

// The program killed (SIGKILL) ten times during "Cp", each time at another
// point of the copy: nothing new is left in the folder.
TEST_F(CopyEndToEnd, KilledTenTimesDuringACopyItLeavesNothingNew) {
  const testing_support::DisplayConnection keepsTheDisplayUp(display_.name());
  for (int run = 0; run < 10; ++run) {
    Program program(display_, files_);
    ASSERT_TRUE(program.shown());
    ASSERT_FALSE(StartCopy(program).isEmpty()) << "run " << run << ": the copy is under way";
    QTest::qWait(run * 40);
    ::kill(static_cast<pid_t>(program.pid()), SIGKILL);
    EXPECT_EQ(program.awaitEnd(), -1) << "run " << run << ": killed, not ended";
    EXPECT_EQ(UserFiles(), QStringList({"big.txt"})) << "run " << run;
  }
}

}  // namespace
