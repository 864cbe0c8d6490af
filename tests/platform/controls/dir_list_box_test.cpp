/*
 * Checks a directory list that shows the chain from the drive's root down to the current
 * directory, followed by that directory's subdirectories. SetPath moves both the list and the
 * drive's current directory in the shared Drives object, and raises Change only when the path
 * becomes a different one. A path that cannot be shown raises an error and leaves list, path and
 * current directory alone. The fixture's tree on c: holds the awkward cases: a hidden folder, a
 * backslash in a name, and links that dangle, loop or lead back up.
 */
#include "platform/controls/dir_list_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "list_fixture.h"

namespace {

using platform::DirListBox;

// Each test gets a fresh tree and makes its own DirListBox on the fixture's drives and window.
class DirListBoxTest : public testing_support::ListTest {
 protected:
  void SetUp() override {
    for (const char* dir :
         {"c/doc/Beta", "c/doc/alpha", "c/doc/Gamma/deep", "c/doc/.git", "c/doc/a\\b", "e/music/live"})
      map.box().mkdir(dir);
    map.box().write("c/doc/file.txt", "x");
    QFile::link(map.host("c/doc/Beta"), map.host("c/doc/link"));
    QFile::link(map.host("c/doc/nowhere"), map.host("c/doc/dangling"));
    // This link names itself, so resolving it can never reach a directory.
    QFile::link(map.host("c/doc/loop"), map.host("c/doc/loop"));
    QFile::link(map.host("c/doc"), map.host("c/doc/Gamma/up"));  // a cycle back up
    MakeDrives();
  }
  // The cast is unchecked: it relies on the control's widget being a QListView.
  static QListView* View(DirListBox& dirs) { return static_cast<QListView*>(dirs.widget()); }
};

TEST_F(DirListBoxTest, ShowsTheChainThenTheSortedSubdirectories) {
  DirListBox dirs(*drives, &window);
  EXPECT_EQ(dirs.Path(), "c:\\");
  EXPECT_EQ(Shown(View(dirs)), QStringList({"c:\\", "doc"}));
  dirs.SetPath("c:\\DOC");
  EXPECT_EQ(dirs.Path(), "c:\\doc");
  // "a\\b" shows with its "\\" escaped
  EXPECT_EQ(Shown(View(dirs)), QStringList({"c:\\", "doc", "alpha", "a\uFFFD5Cb", "Beta", "Gamma", "link"}));
  EXPECT_EQ(View(dirs)->currentIndex().row(), 1);  // the directory itself

  // The link up leads to c:\doc, yet the path keeps every step as it was entered, only with the
  // case found on disk. The chain therefore has six rows, which mid(0, 6) cuts from the
  // subdirectories below them.
  dirs.SetPath("c:\\doc\\gamma\\up\\gamma\\up");  // the cycle is just a deeper path
  EXPECT_EQ(dirs.Path(), "c:\\doc\\Gamma\\up\\Gamma\\up");
  EXPECT_EQ(Shown(View(dirs)).mid(0, 6), QStringList({"c:\\", "doc", "Gamma", "up", "Gamma", "up"}));
}

TEST_F(DirListBoxTest, PathChangesRaiseChangeAndMoveTheDrivesCurrentDirectory) {
  DirListBox dirs(*drives, &window);
  QStringList seen;
  // The handler reads Path itself, so this also checks that the new path is in place when Change
  // is raised.
  QObject::connect(&dirs, &DirListBox::Change, [&] { seen << dirs.Path(); });
  dirs.SetPath("c:\\doc\\beta");
  EXPECT_EQ(seen, QStringList({"c:\\doc\\Beta"}));
  EXPECT_EQ(drives->CurrentDirectory("c:"), "c:\\doc\\Beta");
  EXPECT_EQ(QDir::currentPath(), map.host("c/doc/Beta"));  // c: is the current drive
  // Another case and a trailing backslash still name the directory already shown, so no Change
  // follows.
  dirs.SetPath("C:\\DOC\\BETA\\");
  dirs.SetPath("c:");  // the drive's current directory, which it already shows
  EXPECT_EQ(seen.size(), 1);

  dirs.SetPath("e:\\music\\live");
  dirs.SetPath("c: [c]");  // a drive list value: back where c: was left
  EXPECT_EQ(dirs.Path(), "c:\\doc\\Beta");
  dirs.SetPath("e:");
  EXPECT_EQ(dirs.Path(), "e:\\music\\live");
  EXPECT_EQ(seen, QStringList({"c:\\doc\\Beta", "e:\\music\\live", "c:\\doc\\Beta", "e:\\music\\live"}));
  EXPECT_EQ(drives->CurrentDirectory("c:"), "c:\\doc\\Beta");
}

// A drive without its medium, an unknown drive and a bad path on a good drive each have their own
// error number. The cases run on one list, so a failure that altered it would show in the checks
// after the loop.
TEST_F(DirListBoxTest, PathThatCannotBeShownThrowsAndKeepsTheList) {
  DirListBox dirs(*drives, &window);
  dirs.SetPath("c:\\doc");
  const QStringList before = Shown(View(dirs));
  QSignalSpy changes(&dirs, &DirListBox::Change);
  const struct {
    const char* path;
    int error;
  } cases[] = {
      {"d:", platform::kErrDiskNotReady},
      {"d:\\x", platform::kErrDiskNotReady},
      {"q:", platform::kErrDeviceUnavailable},
      {"c:\\doc\\nowhere", platform::kErrPathNotFound},
      {"c:\\doc\\file.txt", platform::kErrPathNotFound},
      {"c:\\doc\\dangling", platform::kErrPathNotFound},
      {"c:\\doc\\loop", platform::kErrPathNotFound},
  };
  for (const auto& k : cases) EXPECT_EQ(ErrorOf([&] { dirs.SetPath(k.path); }), k.error) << k.path;
  EXPECT_EQ(changes.size(), 0);
  EXPECT_EQ(dirs.Path(), "c:\\doc");
  EXPECT_EQ(Shown(View(dirs)), before);
  EXPECT_EQ(drives->CurrentDirectory("c:"), "c:\\doc");

  QDir(map.host("c/doc")).removeRecursively();
  EXPECT_EQ(ErrorOf([&] { dirs.Refresh(); }), platform::kErrPathNotFound);
  // Setting the path already shown raises no Change, but the directory is still looked up on disk,
  // so its loss is noticed.
  EXPECT_EQ(ErrorOf([&] { dirs.SetPath("c:\\doc"); }), platform::kErrPathNotFound);  // shown, but gone
  EXPECT_EQ(Shown(View(dirs)), before);
}

TEST_F(DirListBoxTest, RefreshSeesNewSubdirectories) {
  DirListBox dirs(*drives, &window);
  dirs.SetPath("e:\\music");
  map.box().mkdir("e/music/Added");
  QSignalSpy changes(&dirs, &DirListBox::Change);
  // Refresh reads the disk again for the same path, so the new folder appears in its sorted place
  // without a Change.
  dirs.Refresh();
  EXPECT_EQ(Shown(View(dirs)), QStringList({"e:\\", "music", "Added", "live"}));
  EXPECT_EQ(changes.size(), 0);
}

TEST_F(DirListBoxTest, UserOpensEntriesByDoubleClickOrEnter) {
  DirListBox dirs(*drives, &window);
  // The list needs a size and a shown window before mouse events can be aimed at its rows.
  dirs.Move(0, 0, 3000, 3000);
  window.show();
  dirs.SetPath("c:\\doc");
  QSignalSpy changes(&dirs, &DirListBox::Change);
  QListView* view = View(dirs);

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));  // a double click's first half
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }));
  EXPECT_EQ(dirs.Path(), "c:\\doc\\alpha");

  // Making a row current does not open it; the count reaches 2 only through the Return key.
  view->setCurrentIndex(view->model()->index(0, 0));  // the root, up the chain
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 2; }));
  EXPECT_EQ(dirs.Path(), "c:\\");

  QDir(map.host("c/doc")).removeRecursively();  // opening what has gone shows what is left
  view->setCurrentIndex(view->model()->index(1, 0));
  QTest::keyClick(view, Qt::Key_Enter);
  // Opening the lost doc raises no error to the user: the list is read again and only the root is
  // left, with the path and the Change count as before.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(view) == QStringList({"c:\\"}); }));
  EXPECT_EQ(dirs.Path(), "c:\\");
  EXPECT_EQ(changes.size(), 2);
}

}  // namespace
