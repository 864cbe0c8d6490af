// End to end, the built program among the desktop's other programs: its lists
// follow files that other processes make and remove in the folder shown, the
// selection kept, as the display shows it; and a file manager's "Open with"
// (gio launch with the desktop entry) opens it on a file.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <iostream>

#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_program.h"

namespace {

using testing_support::WaitUntil;

using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;

// Where the program started in the sandbox's root puts its file list, the
// list's first row and the menu "ﾌｧｲﾙ", from the same form laid out here.
struct Targets {
  QRect fileList;
  QPoint firstRow, fileMenu;
};

Targets MeasureTargets(ProgramFiles& files) {
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(files.box.root());
  Targets at;
  {
    testing_support::ProgramSession run(files);
    const QWidget* window = run.form.Form.widget();
    auto* list = static_cast<QAbstractItemView*>(run.form.File1.widget());
    at.fileList = QRect(list->mapTo(window, QPoint(0, 0)), list->size());
    at.firstRow = list->viewport()->mapTo(window, QPoint(20, 6));
    const QMenuBar* bar = run.form.Form.menuBar();
    at.fileMenu = bar->mapTo(window, bar->actionGeometry(run.form.File_idm.action()).center());
  }
  QDir::setCurrent(oldCwd);
  return at;
}

class DesktopEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    QApplication::setFont(platform::UiFont());
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
  }
  // The selected file as "CBｺﾋﾟｰ" puts it on the clipboard.
  QString SelectedFile(const Program& program, const Targets& at) const {
    const int windows = program.visibleWindows();
    program.click(at.fileMenu);
    // The drop-down menu is a window of its own.
    static_cast<void>(WaitUntil([&] { return program.visibleWindows() != windows; }));
    program.keys({QStringLiteral("Down"), QStringLiteral("Return")});  // the first item, "CBｺﾋﾟｰ"
    QString text;
    // Empty when nothing came: the callers look again or judge the name.
    static_cast<void>(WaitUntil([&] {
      text = QString::fromLocal8Bit(program.clipboard(QStringLiteral("UTF8_STRING")));
      return !text.isEmpty();
    }));
    return text.section(u'\\', -1);
  }
  // Runs a command as another process, then waits until the file list looks
  // different; how long that took, or -1.
  qint64 ChangeAndAwaitTheList(const Program& program, const Targets& at, const QStringList& command) {
    const QString before = QStringLiteral(QUORVIN_ARTIFACTS "/e2e-disk-follow-before.png");
    const QImage was = program.screenshot(before).copy(at.fileList);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(QProcess::execute(command.front(), command.mid(1)), 0);
    const QString now = QStringLiteral(QUORVIN_ARTIFACTS "/e2e-disk-follow-now.png");
    if (!WaitUntil([&] { return program.screenshot(now).copy(at.fileList) != was; })) return -1;
    return clock.elapsed();
  }

  VirtualDisplay display_;
  ProgramFiles files_;
};

TEST_F(DesktopEndToEnd, AFileMadeOrRemovedByAnotherProcessShowsAndTheSelectionStays) {
  for (const char* name : {"b.txt", "d.txt"}) files_.box.write(QString::fromLatin1(name), "x");
  const Targets at = MeasureTargets(files_);
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  // The window takes clicks once it has its size and place, as a user sees.
  QString selected;
  ASSERT_TRUE(WaitUntil([&] {
    program.click(at.firstRow);  // the focus to the file list
    program.keys({QStringLiteral("Down")});
    return (selected = SelectedFile(program, at)) == "d.txt";
  })) << selected.toStdString();

  const qint64 made = ChangeAndAwaitTheList(program, at, {"touch", files_.box.path("a.txt")});
  std::cout << "a file made by touch showed after " << made << " ms\n";
  EXPECT_GE(made, 0) << "the list did not change";
  EXPECT_EQ(SelectedFile(program, at), "d.txt");

  const qint64 removed = ChangeAndAwaitTheList(program, at, {"rm", files_.box.path("b.txt")});
  std::cout << "a file removed by rm went after " << removed << " ms\n";
  EXPECT_GE(removed, 0) << "the list did not change";
  EXPECT_EQ(SelectedFile(program, at), "d.txt");
  program.keys({QStringLiteral("Home")});  // the file list still has the focus
  EXPECT_EQ(SelectedFile(program, at), "a.txt");
}

// As a file manager starts it for "Open with": GIO runs the desktop entry's
// Exec line with the file, and the program shows that file in its folder.
TEST_F(DesktopEndToEnd, GioLaunchWithAFileOpensTheProgramOnIt) {
  if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
    GTEST_SKIP() << "gio is not installed (libglib2.0-bin)";
  for (const char* name : {"docs/b.txt", "docs/z.txt"}) files_.box.write(QString::fromLatin1(name), "x");
  files_.box.mkdir(QStringLiteral("bin"));
  ASSERT_TRUE(QFile::link(QStringLiteral(QUORVIN_BINARY), files_.box.path(QStringLiteral("bin/quorvin"))));
  const Targets at = MeasureTargets(files_);
  Program program(
      display_, files_, QStringLiteral("gio"),
      {QStringLiteral("launch"), QStringLiteral(QUORVIN_DESKTOP_FILE), files_.box.path("docs/z.txt")},
      files_.box.path(QStringLiteral("bin")) + u':' + qEnvironmentVariable("PATH"));
  ASSERT_TRUE(program.shown()) << "no window after gio launch";
  QString selected;
  static_cast<void>(WaitUntil([&] { return !(selected = SelectedFile(program, at)).isEmpty(); }));
  EXPECT_EQ(selected, "z.txt");
}

}  // namespace
