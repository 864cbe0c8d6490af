#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

#include "platform/media/media_fixtures.h"
#include "support/program_session.h"

namespace {

// The program started in c:\doc of a drive map whose d: has no medium.
class BrowserTest : public testing_support::ProgramUnderTest {
 protected:
  BrowserTest() {
    for (const char* file : {"c/doc/readme.txt", "c/doc/PHOTO.BMP", "c/doc/notes.doc", "c/doc/makefile",
                             "c/doc/sub/b.txt", "c/doc/sub/a.wav", "c/x.bmp", "e/music/song.mid"})
      map.box().write(file, "x");
    map.box().mkdir("c/doc/empty");
    QDir::setCurrent(map.host("c/doc"));
  }

  // Keeps the order of the list, so that comparisons check the sorting as well as the filter.
  QStringList Files() const {
    QStringList names;
    for (int i = 0; i < form->File1.ListCount(); ++i) names << form->File1.List(i);
    return names;
  }
  void ExpectCurrent(const char* dir, const char* name, const char* file, const char* ext) const {
    EXPECT_EQ(settings->CurrentDir, dir);
    EXPECT_EQ(settings->CurrentName, name);
    EXPECT_EQ(settings->CurrentFile, file);
    EXPECT_EQ(settings->CurrentExt, ext);
  }
};

TEST_F(BrowserTest, StartShowsTheWorkingDirectoryFilteredWithTheFirstFileSelected) {
  Form1& f = Start();
  EXPECT_EQ(f.StartDrive, "c: [c]");
  EXPECT_EQ(f.Dir1.Path(), "c:\\doc");
  EXPECT_EQ(f.File1.Path(), "c:\\doc");
  EXPECT_EQ(Files(), QStringList({"PHOTO.BMP", "readme.txt"}));  // notes.doc and makefile filtered out
  EXPECT_EQ(f.File1.ListIndex(), 0);
  // The extension is stored in lower case, "bmp" for PHOTO.BMP, while the name keeps its own
  // spelling.
  ExpectCurrent("c:\\doc", "PHOTO.BMP", "c:\\doc\\PHOTO.BMP", "bmp");
}

// The program's own start shows the window first and reads the lists once it
// is on the screen, ending where Form_Load ends.
TEST_F(BrowserTest, TheProgramsStartReadsTheListsOnceTheWindowShows) {
  platform::Drives drives(map.windowsDir());
  SettingsStore store(profiles, [] { return QStringLiteral("c:\\quorvin"); });
  Form1 f(store, ui, drives);
  bool shownFirst = false;
  QObject::connect(&f.File1, &platform::FileListBox::Click, &f.Form, [&] {
    shownFirst = f.Form.widget()->windowHandle() && f.Form.widget()->windowHandle()->isExposed();
  });
  f.StartUp();
  QTRY_COMPARE(f.File1.ListCount(), 2);
  EXPECT_TRUE(shownFirst) << "the window was on the screen before the lists were read";
  EXPECT_EQ(f.Dir1.Path(), "c:\\doc");
  EXPECT_EQ(f.File1.ListIndex(), 0);
  EXPECT_EQ(store.CurrentName, "PHOTO.BMP");
  EXPECT_FALSE(f.Loading);
}

TEST_F(BrowserTest, FilterSwitchListsAllFilesAndBackAppliesThePatternAsStoredThen) {
  Form1& f = Start();
  f.Nonfil_idm_Click();
  EXPECT_TRUE(f.Nonfil_idm.Checked());
  // The sorting ignores case: by character code PHOTO.BMP would come first, not between notes.doc
  // and readme.txt.
  EXPECT_EQ(Files(), QStringList({"makefile", "notes.doc", "PHOTO.BMP", "readme.txt"}));
  // makefile has no dot, and its extension comes out as "file", its last four characters.
  ExpectCurrent("c:\\doc", "makefile", "c:\\doc\\makefile", "file");

  settings->FilterPattern = "*.doc";  // as the settings dialog leaves it
  f.Nonfil_idm_Click();
  EXPECT_FALSE(f.Nonfil_idm.Checked());
  EXPECT_EQ(Files(), QStringList({"notes.doc"}));
}

TEST_F(BrowserTest, NotReadyDriveFallsBackToTheStartDriveSilently) {
  Form1& f = Start();
  // Moving away from c:\doc first tells the two possible outcomes apart: the fallback keeps the
  // directory shown last on c: and does not return to the one the program started in.
  f.Dir1.SetPath("c:\\doc\\sub");
  f.Drive1.SetDrive("d:");
  EXPECT_EQ(f.Drive1.Drive(), "c: [c]");
  EXPECT_EQ(f.Dir1.Path(), "c:\\doc\\sub");
  EXPECT_EQ(f.File1.Path(), "c:\\doc\\sub");
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(BrowserTest, WhenTheStartDriveFailsTooTheListsKeepWhatTheyShowed) {
  Form1& f = Start();
  // Showing e: first means that the lists display neither of the two drives about to fail.
  f.Drive1.SetDrive("e:");
  ASSERT_EQ(f.Dir1.Path(), "e:\\");
  QDir().rename(map.host("c"), map.host("c-away"));  // the start drive loses its medium
  f.Drive1.SetDrive("d:");                           // returns: no endless fallback
  // The drive list now names c: while the directory and file lists still show e:\, so the three
  // disagree here on purpose.
  EXPECT_TRUE(f.Drive1.Drive().startsWith("c:"));
  EXPECT_EQ(f.Dir1.Path(), "e:\\");
  EXPECT_EQ(f.File1.Path(), "e:\\");
  EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(BrowserTest, ADriveChosenAgainReturnsToItsDirectory) {
  Form1& f = Start();
  f.Dir1.SetPath("c:\\doc\\sub");
  f.Drive1.SetDrive("e:");
  f.Dir1.SetPath("e:\\music");
  EXPECT_EQ(f.File1.Path(), "e:\\music");
  f.Drive1.SetDrive("c:");
  EXPECT_EQ(f.Dir1.Path(), "c:\\doc\\sub");
  f.Drive1.SetDrive("e:");
  EXPECT_EQ(f.Dir1.Path(), "e:\\music");
  ExpectCurrent("e:\\music", "song.mid", "e:\\music\\song.mid", "mid");
}

// A ready drive whose remembered directory has gone shows the nearest folder
// above it, every time, and remembers that one.
TEST_F(BrowserTest, ADriveWhoseDirectoryWentShowsTheNearestFolderAbove) {
  map.box().write("e/music/old/tune.mid", "x");
  Form1& f = Start();
  f.Drive1.SetDrive("e:");
  f.Dir1.SetPath("e:\\music\\old");
  f.Drive1.SetDrive("c:");
  // This happens while c: is shown, so the loss is met only on the return to e:.
  QDir(map.host("e/music/old")).removeRecursively();
  for (int again = 0; again < 2; ++again) {
    f.Drive1.SetDrive("e:");
    EXPECT_TRUE(f.Drive1.Drive().startsWith("e:")) << again;
    EXPECT_EQ(f.Dir1.Path(), "e:\\music") << again;
    ExpectCurrent("e:\\music", "song.mid", "e:\\music\\song.mid", "mid");
    f.Drive1.SetDrive("c:");
  }
  EXPECT_TRUE(ui.boxes.isEmpty());
}

// Counts the reads of a directory's entries: each opens the directory itself.
// Closes are watched too, so that two reads in a row do not merge into one
// event.
class DirectoryReads {
 public:
  // IN_NONBLOCK lets Take() stop once the queue is empty: read then fails at once and does not
  // wait for the next event.
  explicit DirectoryReads(const QString& dir) : fd_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
  }
  ~DirectoryReads() { close(fd_); }
  DirectoryReads(const DirectoryReads&) = delete;
  DirectoryReads& operator=(const DirectoryReads&) = delete;

  // Empties the queue, so each call counts just the reads since the one before.
  int Take() {
    int reads = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // Opening the watched directory itself arrives without a name, so len is 0. Opening a file
        // or folder inside it carries a name and is not counted.
        if ((e->mask & IN_OPEN) && (e->mask & IN_ISDIR) && e->len == 0) ++reads;
        // Events differ in size: the name follows the struct, and len is its length including
        // padding.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return reads;
  }

 private:
  int fd_;
};

// Counts the opens of one file of a folder.
class FileOpens {
 public:
  FileOpens(const QString& dir, const QByteArray& name) : fd_(inotify_init1(IN_NONBLOCK)), name_(name) {
    // Closes too: inotify merges an event with the same one just before it.
    inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
  }
  ~FileOpens() { close(fd_); }
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;

  int Take() {
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((e->mask & IN_OPEN) && e->len > 0 && name_ == e->name) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
  QByteArray name_;
};

// A folder's first file is shown twice in a row (by the selection, then by
// RefreshLists' own last step): a large text is read once for both. A later
// turn reads it again, and so does a change.
TEST_F(BrowserTest, AFirstTextShownTwiceIsReadOnce) {
  const QString big = map.box().write("c/texts/big.txt", QByteArray(40000, 'a'));
  QFile(big).resize(100'000'000);  // 100 MB, sparse
  QTest::qSleep(60);               // settled: a file changed just now is read each time
  FileOpens opens(map.host("c/texts"), "big.txt");
  Form1& f = Start();
  f.Dir1.SetPath("c:\\texts");
  ASSERT_EQ(settings->CurrentName, "big.txt");
  EXPECT_EQ(opens.Take(), 1) << "shown twice, read once";
  EXPECT_EQ(f.Text1.Text(), QString(32767, QLatin1Char('a')));
  QCoreApplication::processEvents();
  f.RefreshLists();
  EXPECT_EQ(opens.Take(), 1) << "a later turn";
  map.box().write("c/texts/big.txt", "changed");
  f.RefreshLists();
  EXPECT_GE(opens.Take(), 1) << "a change";
  EXPECT_EQ(f.Text1.Text(), "changed");
}

// The lists that follow each other share one read of the folder they show.
TEST_F(BrowserTest, TheStartAndADriveSwitchReadTheFolderOnce) {
  QTest::qSleep(60);  // the folders settle: one changed just now is read each time
  // The watches have to be in place before Start(), or its read would go uncounted.
  DirectoryReads doc(map.host("c/doc"));
  DirectoryReads e(map.host("e"));
  Form1& f = Start();
  EXPECT_EQ(doc.Take(), 1) << "start";
  QCoreApplication::processEvents();  // the user acts in a later turn
  f.Drive1.SetDrive("e:");
  ASSERT_EQ(f.Dir1.Path(), "e:\\");
  EXPECT_EQ(e.Take(), 1) << "drive switch";
  QCoreApplication::processEvents();
  f.RefreshLists();
  EXPECT_EQ(e.Take(), 1) << "re-read in a later turn";
  map.box().write("e/new.txt", "x");
  f.RefreshLists();
  // At least one, because a folder changed just now may be read again by each list.
  EXPECT_GE(e.Take(), 1) << "a change is read at once";
  EXPECT_TRUE(Files().contains("new.txt"));
}

TEST_F(BrowserTest, OpeningADirectoryMovesTheFileListAndSelectsItsFirstFile) {
  Form1& f = Start();
  f.Dir1.SetPath("c:\\doc\\sub");
  EXPECT_EQ(Files(), QStringList({"a.wav", "b.txt"}));
  ExpectCurrent("c:\\doc\\sub", "a.wav", "c:\\doc\\sub\\a.wav", "wav");
  f.Dir1.SetPath("c:\\doc\\empty");
  EXPECT_EQ(f.File1.ListIndex(), -1);
  // Without a file the name and extension are empty, and CurrentFile is the folder with a closing
  // backslash.
  ExpectCurrent("c:\\doc\\empty", "", "c:\\doc\\empty\\", "");
  f.Dir1.SetPath("c:\\");
  ExpectCurrent("c:", "x.bmp", "c:\\x.bmp", "bmp");
}

TEST_F(BrowserTest, UpdateCurrentFileFollowsTheExamples) {
  map.box().write("c/src/a.c", "x");
  map.box().write("c/src/makefile", "x");
  Form1& f = Start();
  // The pattern used at the start hides makefile, which one of the rows selects.
  f.File1.SetPattern("*.*");
  const struct {
    const char* path;
    const char* name;
    const char* dir;
    const char* file;
    const char* ext;
  } cases[] = {
      {"c:\\doc", "readme.txt", "c:\\doc", "c:\\doc\\readme.txt", "txt"},
      {"c:\\", "x.bmp", "c:", "c:\\x.bmp", "bmp"},
      {"c:\\src", "a.c", "c:\\src", "c:\\src\\a.c", "c"},
      {"c:\\src", "makefile", "c:\\src", "c:\\src\\makefile", "file"},
      {"c:\\doc", "", "c:\\doc", "c:\\doc\\", ""},
  };
  for (const auto& k : cases) {
    // Only File1 is moved and Dir1 stays at c:\doc, so the results must come from the path of
    // File1.
    f.File1.SetPath(k.path);
    f.File1.SetFileName(k.name);
    f.UpdateCurrentFile();
    ExpectCurrent(k.dir, k.name, k.file, k.ext);
  }
}

TEST_F(BrowserTest, ShownDirectoryRemovedMovesToTheNearestFolderLeft) {
  map.box().mkdir("c/doc/deep/er");
  Form1& f = Start();
  f.Dir1.SetPath("c:\\doc\\deep\\er");
  // This takes the shown folder and its parent together, so the nearest folder left is two levels
  // up.
  QDir(map.host("c/doc/deep")).removeRecursively();
  f.RefreshLists();
  EXPECT_EQ(f.Dir1.Path(), "c:\\doc");
  EXPECT_EQ(f.File1.Path(), "c:\\doc");
  ExpectCurrent("c:\\doc", "PHOTO.BMP", "c:\\doc\\PHOTO.BMP", "bmp");
}

TEST_F(BrowserTest, SelectingAnotherFileClosesTheMediaFirst) {
  // The fixture's a.wav holds just "x"; a real sound is needed for the control to open it.
  map.box().write("c/doc/sub/a.wav", media_fixtures::ToneWav(1));
  Form1& f = Start();
  f.Dir1.SetPath("c:\\doc\\sub");
  f.MMControl1.SetFileName(map.host("c/doc/sub/a.wav"));
  f.MMControl1.SetCommand("Open");
  // Without this check the test would also pass if the sound had never been opened.
  ASSERT_NE(f.MMControl1.Mode(), platform::MediaControl::kModeNotOpen);
  f.File1.SetListIndex(1);
  EXPECT_EQ(f.MMControl1.Mode(), platform::MediaControl::kModeNotOpen);
  EXPECT_EQ(settings->CurrentName, "b.txt");
}

}  // namespace
