/*
 * Checks what a click on a shortcut button does to the drive, directory and file lists and to the
 * process's working directory. Each test starts the program, usually puts a path into
 * settings->ShortcutDir, and triggers the button of the same index, by a real mouse click or by
 * calling Command1_Click. The outcome is read back from the form, the drive map and QDir, while
 * message boxes and beeps are counted in ui.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/drives.h"
#include "support/program_session.h"

namespace {

const char* kNotFound = "ディレクトリが見つかりません";

// The program started in c:\doc; c:\quorvin is its own directory, e:\music
// another drive's folder, d: a drive without its medium.
class ShortcutsTest : public testing_support::ProgramUnderTest {
 protected:
  // The files come first because the working directory is set to one of their folders.
  ShortcutsTest() {
    for (const char* file :
         {"c/doc/readme.txt", "c/quorvin/quorvin.txt", "e/music/song.mid", "e/music/b.txt"})
      map.box().write(file, "x");
    QDir::setCurrent(map.host("c/doc"));
  }

  // Where the lists and the process stand.
  struct Place {
    QString drive, dir, files, current, cwd;
    friend bool operator==(const Place&, const Place&) = default;
  };
  // Reads through form, so tests call it after Start().
  Place Where() {
    return {form->Drive1.Drive(), form->Dir1.Path(), form->File1.Path(), MappedDrives().CurrentDirectory(),
            QDir::currentPath()};
  }
  // The ASSERT keeps boxes[0] from being read when the list is empty; it leaves only this helper,
  // and the calling test runs on.
  void ExpectNotFoundOnce() {
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, kNotFound);
    EXPECT_EQ(ui.boxes[0].title, "エラー");
    EXPECT_EQ(ui.boxes[0].flags, 48);
    EXPECT_EQ(ui.beeps, 1);
  }
};

TEST_F(ShortcutsTest, AJumpTakesTheListsAndTheProcessToTheShortcut) {
  Form1& f = Start();
  // The folder on disk is lower case, and the checks below expect that spelling back.
  settings->ShortcutDir[4] = "e:\\MUSIC";  // as written on Windows
  QTest::mouseClick(f.Command1[4].widget(), Qt::LeftButton);
  EXPECT_EQ(f.Drive1.Drive(), "e: [e]");
  EXPECT_EQ(f.Dir1.Path(), "e:\\music");
  EXPECT_EQ(f.File1.Path(), "e:\\music");
  EXPECT_EQ(f.File1.ListIndex(), 0);
  EXPECT_EQ(settings->CurrentFile, "e:\\music\\b.txt") << "the first file is selected and shown";
  EXPECT_EQ(MappedDrives().CurrentDrive(), "e:");
  EXPECT_EQ(QDir::currentPath(), map.host("e/music"));
  QFile relative(QStringLiteral("song.mid"));
  EXPECT_TRUE(relative.open(QIODevice::ReadOnly)) << "a relative name opens in the shortcut's directory";
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(ShortcutsTest, AnUnassignedButtonJumpsToTheProgramsDirectory) {
  Form1& f = Start();
  f.Command1_Click(9);
  EXPECT_EQ(f.File1.Path(), "c:\\quorvin");
  EXPECT_EQ(QDir::currentPath(), map.host("c/quorvin"));
}

TEST_F(ShortcutsTest, DuringTheAutomaticModeAJumpOnlyBeeps) {
  Form1& f = Start();
  settings->ShortcutDir[0] = "e:\\music";
  const Place before = Where();
  // The beep count runs on across both rounds, so one beep for each state makes the 2 expected
  // below.
  for (const int16_t state : {1, 2}) {
    settings->AutoState = state;
    f.Command1_Click(0);
  }
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(Where(), before);
}

// A shortcut that cannot be reached shows the message; the file list shows
// where it was, and the program goes on (the next jump works).
TEST_F(ShortcutsTest, AShortcutThatCannotBeReachedShowsTheMessageAndKeepsTheFileList) {
  map.box().mkdir("c/gone");
  const struct {
    const char* what;
    QString dir;
  } cases[] = {
      {"a deleted directory", "c:\\gone"},
      {"a drive without its medium", "d:\\photos"},
      {"a drive that is not mapped", "q:\\temp"},
      {"empty", ""},
      {"junk", "x"},
      {"300 characters", "c:\\" + QString(297, QLatin1Char('a'))},
  };
  Form1& f = Start();
  // Removed only after Start(), so the directory exists while the program starts and is missing by
  // the time of the jump.
  QDir(map.host("c/gone")).removeRecursively();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes and beeps add up over the cases; without this reset the second case would find two of
    // each.
    ui.boxes.clear();
    ui.beeps = 0;
    settings->ShortcutDir[2] = c.dir;
    const Place before = Where();
    f.Command1_Click(2);
    ExpectNotFoundOnce();
    EXPECT_EQ(f.File1.Path(), before.files);
    EXPECT_EQ(f.Dir1.Path(), before.dir);
  }
  settings->ShortcutDir[2] = "e:\\music";
  f.Command1_Click(2);
  EXPECT_EQ(f.File1.Path(), "e:\\music");
}

}  // namespace
