// End to end: a labelled image loop-mounted where media go while the program
// runs is a drive; its files are shown; unmounted and mounted again, it is on
// the same letter. Needs root for the mount.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QProcess>

#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_program.h"
#include "support/xvfb/virtual_display.h"

namespace {

using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;
using testing_support::WaitUntil;

bool RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
  QProcess p;
  p.start(program, arguments);
  const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (output) *output = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
  return ok;
}

// The drive list and the menu "ﾌｧｲﾙ" in window coordinates, from the same
// form laid out here.
struct Targets {
  QPoint driveList, fileMenu;
};

Targets MeasureTargets(ProgramFiles& files) {
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(files.box.root());
  Targets targets;
  {
    testing_support::ProgramSession run(files);
    const QWidget* window = run.form.Form.widget();
    const QWidget* drives = run.form.Drive1.widget();
    const QMenuBar* bar = run.form.Form.menuBar();
    targets = {drives->mapTo(window, drives->rect().center()),
               bar->mapTo(window, bar->actionGeometry(bar->actions()[0]).center())};
  }
  QDir::setCurrent(oldCwd);
  return targets;
}

class MediaEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    files_.box.write("content/hello.txt", "hello\n");
    image_ = files_.box.path("stick.img");
    QString why;
    if (!RunTool("mkfs.ext4", {"-q", "-L", "QVSTICK", "-d", files_.box.path("content"), image_, "4M"}, &why))
      GTEST_SKIP() << "mkfs.ext4 could not make the image: " << why.toStdString();
    point_ = files_.box.mkdir("media/QVSTICK");
    QApplication::setFont(platform::UiFont());
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
  }
  void TearDown() override {
    if (mounted_ && !RunTool("umount", {point_})) RunTool("umount", {"-l", point_});
  }
  void Mount() {
    QString why;
    if (!RunTool("mount", {"-o", "loop", image_, point_}, &why))
      GTEST_SKIP() << "no loop mount here: " << why.toStdString();
    mounted_ = true;
  }
  // Chooses in the drive list by keys from the drive shown, then copies the
  // selected file's path with "CBｺﾋﾟｰ" and reads it back from the display.
  QByteArray ChooseDriveAndCopyPath(Program& program, const Targets& targets, const QString& key) {
    program.click(targets.driveList);  // opens its list
    program.keys({key, QStringLiteral("Return")});
    const QByteArray before = program.clipboard(QStringLiteral("UTF8_STRING"));
    program.click(targets.fileMenu);
    program.keys({QStringLiteral("Down"), QStringLiteral("Return")});  // "CBｺﾋﾟｰ", its first item
    QByteArray path;
    static_cast<void>(WaitUntil([&] {
      path = program.clipboard(QStringLiteral("UTF8_STRING"));
      return path != before && !path.isEmpty();
    }));
    return path;
  }

  VirtualDisplay display_;
  ProgramFiles files_;
  QString image_, point_;
  bool mounted_ = false;
};

TEST_F(MediaEndToEnd, AMountedImageIsADriveItsFilesShownAndItComesBackOnItsLetter) {
  const Targets targets = MeasureTargets(files_);
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  Mount();
  ASSERT_TRUE(WaitUntil([&] {
    return files_.box.read("config/quorvin/media_letters").contains("d: LABEL=QVSTICK");
  })) << "the program did not see the mount";

  EXPECT_EQ(ChooseDriveAndCopyPath(program, targets, QStringLiteral("Down")), "d:\\hello.txt");

  ASSERT_TRUE(RunTool("umount", {point_})) << "the program keeps the medium busy";
  mounted_ = false;
  Mount();
  EXPECT_TRUE(ChooseDriveAndCopyPath(program, targets, QStringLiteral("Up")).startsWith("c:"));
  EXPECT_EQ(ChooseDriveAndCopyPath(program, targets, QStringLiteral("Down")), "d:\\hello.txt");

  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
