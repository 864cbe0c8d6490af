// End to end: the built program on a virtual display, "Rn" and "Del" driven
// with xdotool as a user would, judged by the files on the disk and in the
// Trash.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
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

// A file named in Shift-JIS bytes, as unzip leaves a Windows archive's names:
// listed, put in the Trash by "Del" under its own bytes, restored from the
// Trash's record byte for byte; then one in Latin-1 renamed.
TEST_F(FileCommandsEndToEnd, NamesThatAreNotUtf8AreDeletedAndRenamedWithTheirBytes) {
  const QByteArray root = QFile::encodeName(files_.box.root()) + '/';
  const QByteArray sjis = "\x93\xFA\x96\x7B\x8C\xEA.txt";  // 日本語.txt
  const auto exists = [](const QByteArray& path) { return ::access(path.constData(), F_OK) == 0; };
  const auto read = [](const QByteArray& path) {
    QFile f;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ? f.readAll()
                                                                                    : QByteArray();
  };
  const auto await = [&](const QByteArray& path, bool present) {
    return WaitUntil([&] { return exists(path) == present; });
  };
  const auto write = [](const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    return fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size() && ::close(fd) == 0;
  };
  ASSERT_TRUE(write(root + sjis, "shift-jis"));
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  program.click(targets_.firstFile);
  program.click(targets_.Del);
  ASSERT_TRUE(await(root + sjis, false)) << "deleted";
  const QByteArray trash = root + "data/Trash/";
  EXPECT_EQ(read(trash + "files/" + sjis), "shift-jis");
  const QByteArray info = read(trash + "info/" + sjis + ".trashinfo");
  const QByteArray path = "\nPath=" + (root + sjis).toPercentEncoding("/") + "\n";
  EXPECT_TRUE(info.contains(path)) << info.toStdString();
  // Restored as a file manager does, to the path the info records.
  ASSERT_EQ(::rename(trash + "files/" + sjis, QByteArray::fromPercentEncoding(path.mid(6).trimmed())), 0);
  EXPECT_EQ(read(root + sjis), "shift-jis");

  ASSERT_TRUE(write(root + "caf\xE9.txt", "latin-1"));  // listed before 日本語.txt
  program.click(targets_.Md);                           // a folder made, and the lists read again
  ASSERT_FALSE(program.awaitWindow(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ")).isEmpty());
  program.type(QStringLiteral("made"));
  program.keys({QStringLiteral("Return"), QStringLiteral("Return")});
  ASSERT_TRUE(await(root + "made", true));
  program.click(targets_.firstFile);
  program.click(targets_.Rn);
  ASSERT_FALSE(program.awaitWindow(QStringLiteral("ﾘﾈｰﾑ")).isEmpty());
  program.type(QStringLiteral("renamed.txt"));
  program.keys({QStringLiteral("Return"), QStringLiteral("Return")});
  ASSERT_TRUE(await(root + "renamed.txt", true)) << "renamed";
  EXPECT_FALSE(exists(root + "caf\xE9.txt"));
  EXPECT_EQ(read(root + "renamed.txt"), "latin-1");
  EXPECT_EQ(read(root + sjis), "shift-jis");

  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
