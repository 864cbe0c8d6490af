// End to end: the built program on a virtual display, "Rn" and "Del" driven
// with xdotool as a user would, judged by the files on the disk and in the
// Trash.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_program.h"

namespace {

using testing_support::WaitUntil;

using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;

// Where a user clicks, in window coordinates, from the same form laid out in
// this process: the first row of the file list and the buttons.
struct Targets {
  QPoint firstFile, Del, Rn, Md;
};

Targets MeasureTargets() {
  ProgramFiles files;
  testing_support::ProgramSession run(files);
  const QWidget* window = run.form.Form.widget();
  auto centre = [&](const platform::Control& c) {
    return c.widget()->mapTo(window, c.widget()->rect().center());
  };
  const QWidget* list = run.form.File1.widget();
  return {list->mapTo(window, QPoint(list->width() / 2, 8)), centre(run.form.Command3),
          centre(run.form.Command4), centre(run.form.Command6)};
}

testing::AssertionResult AwaitFile(const QString& path, bool present) {
  return WaitUntil([&] { return QFileInfo::exists(path) == present; });
}

class FileCommandsEndToEnd : public testing::Test {
 protected:
  FileCommandsEndToEnd() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(files_.box.path("data")));  // the program inherits it
  }
  ~FileCommandsEndToEnd() override { qputenv("XDG_DATA_HOME", oldDataHome_); }
  void SetUp() override {
    QApplication::setFont(platform::UiFont());
    if (!display_.ok()) GTEST_SKIP() << "Xvfb did not start";
    targets_ = MeasureTargets();
  }

  QByteArray oldDataHome_;
  VirtualDisplay display_;
  Targets targets_;
  ProgramFiles files_;
};

TEST_F(FileCommandsEndToEnd, RnThroughTheDialogThenDelToTheTrash) {
  files_.box.write("old.txt", "the text");
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  program.click(targets_.firstFile);

  program.click(targets_.Rn);
  ASSERT_FALSE(program.awaitWindow(QStringLiteral("ﾘﾈｰﾑ")).isEmpty()) << "the name dialog opens";
  program.type(QStringLiteral("new.txt"));  // the proposed name is selected: typing replaces it
  program.keys({QStringLiteral("Return"), QStringLiteral("Return")});
  ASSERT_TRUE(AwaitFile(files_.box.path("new.txt"), true)) << "renamed";
  EXPECT_FALSE(QFileInfo::exists(files_.box.path("old.txt")));
  EXPECT_EQ(files_.box.read("new.txt"), "the text");

  // "Del" deletes the file the list shows: the new name, read again from the disk.
  program.click(targets_.Del);
  ASSERT_TRUE(AwaitFile(files_.box.path("new.txt"), false)) << "deleted";
  EXPECT_EQ(files_.box.read("data/Trash/files/new.txt"), "the text");
  EXPECT_TRUE(files_.box.read("data/Trash/info/new.txt.trashinfo")
                  .contains("\nPath=" + QUrl::toPercentEncoding(files_.box.path("new.txt"), "/") + "\n"));

  // The window manager's close of the name dialog (Alt+F4) cancels it.
  program.click(targets_.Md);
  const QString md = program.awaitWindow(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"));
  ASSERT_FALSE(md.isEmpty());
  program.type(QStringLiteral("made"));
  program.closeByFrame(md);
  EXPECT_TRUE(WaitUntil([&] { return !program.windows().contains(md); })) << "the dialog is closed";
  EXPECT_FALSE(QFileInfo::exists(files_.box.path("made"))) << "and counted as Cancel";

  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
