/*
 * Checks a file list that shows the visible files of one directory matching a pattern, sorted
 * without regard to case. SetPath, SetPattern and Refresh read the directory again and clear the
 * selection silently, while a selection made by code or by the user raises Click. From code, Click
 * comes inside the setter and only on a change; from the user it comes through the event loop, so
 * those tests wait for it. A directory that is gone raises an error and keeps the old list, but
 * one that exists and cannot be read gives an empty list.
 */
#include "platform/controls/file_list_box.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "list_fixture.h"
#include "support/permission_bits.h"

namespace {

using platform::FileListBox;

// Gives every test the same c:\doc, whose six visible files sort as A.txt, b.txt, c.Txt, makefile,
// notes.doc, PHOTO.BMP; the indexes used in the tests count from 0 in that order.
class FileListBoxTest : public testing_support::ListTest {
 protected:
  void SetUp() override {
    for (const char* name : {"b.txt", "A.txt", "PHOTO.BMP", "notes.doc", "makefile", ".hidden.txt", "c.Txt"})
      map.box().write(QString("c/doc/") + name, "x");
    // A directory whose name matches *.txt, to show that the pattern alone does not put an entry
    // in the list.
    map.box().mkdir("c/doc/sub.txt");
    MakeDrives();
  }
  QListView* View(FileListBox& list) { return static_cast<QListView*>(list.widget()); }
  // Reads the names through the control's own List, while Shown reads the rows of the view; the
  // two can differ, as for a name with a line break.
  QStringList Listed(const FileListBox& list) {
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i) names << list.List(i);
    return names;
  }
};

TEST_F(FileListBoxTest, ListsMatchingVisibleFilesSortedWithoutRegardToCase) {
  FileListBox list(*drives, &window);
  list.SetPath("C:\\DOC");
  EXPECT_EQ(list.Path(), "c:\\doc");
  EXPECT_EQ(Listed(list), QStringList({"A.txt", "b.txt", "c.Txt", "makefile", "notes.doc", "PHOTO.BMP"}));
  // A semicolon separates patterns, and any one of them is enough. The pattern *. takes only names
  // without an extension, so makefile; ?.TXT takes one character before the extension in either
  // case, so A.txt, b.txt and c.Txt but no longer name.
  const struct {
    const char* pattern;
    QStringList names;
  } cases[] = {
      {"*.txt;*.bmp;*.dib;*.wmf;*.ico;*.wav;*.mid;*.avi", {"A.txt", "b.txt", "c.Txt", "PHOTO.BMP"}},
      {"*.", {"makefile"}},
      {"?.TXT", {"A.txt", "b.txt", "c.Txt"}},
      {"*.zip", {}},
  };
  for (const auto& k : cases) {
    list.SetPattern(k.pattern);
    EXPECT_EQ(Listed(list), k.names) << k.pattern;
    EXPECT_EQ(Shown(View(list)), k.names) << k.pattern;
  }
}

// Letters beyond ASCII fold too and sort by their characters; names that
// differ only in case keep a fixed order.
TEST_F(FileListBoxTest, NamesBeyondAsciiSortWithoutRegardToCase) {
  for (const char* name :
       {"Zebra.txt", "éclair.txt", "Éa.txt", "apple.txt", "APPLE.txt", "日本.txt", "Ab.txt"})
    map.box().write(QString("c/mixed/") + QString::fromUtf8(name), "x");
  // A directory among the names, which must stay out of the list.
  map.box().mkdir("c/mixed/Éb");
  FileListBox list(*drives, &window);
  list.SetPath("c:\\mixed");
  // Ab comes before APPLE because b is before p. Both spellings of apple fold to the same text,
  // and the capitals go first. É and é fold together and come after Z, with Éa before éclair
  // because a is before c.
  EXPECT_EQ(Listed(list), QStringList({"Ab.txt", "APPLE.txt", "apple.txt", "Zebra.txt", "Éa.txt",
                                       "éclair.txt", "日本.txt"}));
}

TEST_F(FileListBoxTest, SelectionFromCodeRaisesClickOnlyOnChange) {
  FileListBox list(*drives, &window);
  list.SetPath("c:\\doc");
  QStringList seen;  // what the handler saw while the setter ran
  // Each entry joins index and name: 1b.txt is index 1 with b.txt, and -1 is no selection with an
  // empty name. Both must already be new when Click is raised.
  QObject::connect(&list, &FileListBox::Click,
                   [&] { seen << QString::number(list.ListIndex()) + list.FileName(); });

  list.SetListIndex(1);
  EXPECT_EQ(seen, QStringList({"1b.txt"}));
  list.SetListIndex(1);
  list.SetFileName("B.TXT");  // the same entry
  EXPECT_EQ(seen.size(), 1);
  list.SetFileName("makefile");
  // An empty name clears the selection, which is a change and raises Click; the second call
  // changes nothing and raises none.
  list.SetFileName("");
  list.SetFileName("");
  EXPECT_EQ(seen, QStringList({"1b.txt", "3makefile", "-1"}));
  EXPECT_EQ(View(list)->selectionModel()->selectedIndexes().size(), 0);

  // The six entries have the indexes 0 to 5, so 6 is just past the end, and -2 is below the -1
  // that means no selection.
  EXPECT_EQ(ErrorOf([&] { list.SetListIndex(6); }), platform::kErrInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { list.SetListIndex(-2); }), platform::kErrInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { list.SetFileName("none.txt"); }), platform::kErrFileNotFound);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(seen.size(), 3);
}

TEST_F(FileListBoxTest, RereadingClearsTheSelectionWithoutClick) {
  map.box().write("c/other/z.txt", "x");
  FileListBox list(*drives, &window);
  list.SetPath("c:\\doc");
  QSignalSpy clicks(&list, &FileListBox::Click);
  // These run in order on one list, and the pattern *.txt stays in force when the path moves to
  // c:\other. Every step leaves the list showing c:\doc for the next one, apart from the last.
  const std::function<void()> rereads[] = {[&] { list.Refresh(); }, [&] { list.SetPattern("*.txt"); },
                                           [&] { list.SetPath("c:\\other"); }};
  for (const auto& reread : rereads) {
    list.SetListIndex(0);
    // SetListIndex has just raised a Click of its own, which must not count against the reread.
    clicks.clear();
    reread();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(clicks.size(), 0);
  }
}

TEST_F(FileListBoxTest, HandlersNest) {
  map.box().write("c/other/z.txt", "x");
  FileListBox list(*drives, &window);
  list.SetPath("c:\\doc");
  QStringList order;
  // Click is raised directly, so selecting z.txt runs this handler again inside the first run. The
  // inner run enters and leaves with z.txt and goes no deeper, as the name is not b.txt. The outer
  // run then goes on and reads z.txt too, which is why the order ends with two equal leave lines.
  QObject::connect(&list, &FileListBox::Click, [&] {
    order << "enter " + list.FileName();
    if (list.FileName() == "b.txt") {  // move elsewhere and select there, from inside the handler
      list.SetPath("c:\\other");
      list.SetListIndex(0);
    }
    order << "leave " + list.FileName();
  });
  list.SetListIndex(1);
  EXPECT_EQ(order, QStringList({"enter b.txt", "enter z.txt", "leave z.txt", "leave z.txt"}));
  EXPECT_EQ(list.Path(), "c:\\other");
}

TEST_F(FileListBoxTest, UserSelectionRaisesClickAndDoubleClickRaisesDblClick) {
  FileListBox list(*drives, &window);
  list.SetPath("c:\\doc");
  list.Move(0, 0, 3000, 3000);
  window.show();
  QSignalSpy clicks(&list, &FileListBox::Click);
  QSignalSpy doubles(&list, &FileListBox::DblClick);
  QListView* view = View(list);

  // With nothing selected yet, the first Down goes to row 0 and not to row 1.
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }));
  EXPECT_EQ(list.ListIndex(), 0);
  QTest::keyClick(view, Qt::Key_End);
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 2; }));
  EXPECT_EQ(list.FileName(), "PHOTO.BMP");

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 3; }));
  EXPECT_EQ(list.FileName(), "b.txt");
  // A click on the entry already selected is a click too, like the classic
  // list's; the press and the release of one click raise one event.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 1));
  // Lets a Click left pending by the press arrive before the release, so that an event from each
  // of the two would be counted twice.
  QCoreApplication::processEvents();
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 4; }));
  // The same press and release on a row not yet selected, where the press already moves the
  // selection; this too may add only one Click.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
  QCoreApplication::processEvents();
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 5; }));
  EXPECT_EQ(list.FileName(), "c.Txt");
  // A double click as the desktop delivers it: the click of its first press,
  // then the double click. Click comes first, DblClick after it.
  QList<const char*> order;
  QObject::connect(&list, &FileListBox::Click, [&] { order << "Click"; });
  QObject::connect(&list, &FileListBox::DblClick, [&] { order << "DblClick"; });
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return doubles.size() == 1; }));
  // Gives a surplus Click the chance to arrive before the count is taken.
  QCoreApplication::processEvents();
  // Five clicks came before, so the whole double click added just one.
  EXPECT_EQ(clicks.size(), 6);
  EXPECT_EQ(order, QList<const char*>({"Click", "DblClick"}));
}

// A backslash, which DOS paths use as separator, and a byte that is not UTF-8 are listed as U+FFFD
// and two hex digits: 5C for the backslash, E9 for the byte. Other odd characters stay as they
// are.
TEST_F(FileListBoxTest, AwkwardNamesAreListedAsTheyAreOrEscaped) {
  const QString dir = map.box().mkdir("c/odd");
  for (const char* name :
       {"with blank.txt", "quote\"s'.txt", "semi;colon.txt", "new\nline.txt", "日本語.txt"})
    map.box().write(QString("c/odd/") + name, "x");
  map.box().write("c/odd/back\\slash.txt", "x");
  // Built as bytes and created with open, since encoding a QString would turn é into two bytes of
  // valid UTF-8.
  const QByteArray latin1 = QFile::encodeName(dir) + "/caf\xe9.txt";  // not UTF-8
  ASSERT_EQ(::close(::open(latin1.constData(), O_CREAT | O_WRONLY, 0644)), 0);
  // The first two links lead to no file and are left out; link.txt reaches a real file and is
  // listed.
  QFile::link(dir + "/nowhere", dir + "/dangling.txt");
  QFile::link(dir + "/loop.txt", dir + "/loop.txt");
  QFile::link(dir + "/with blank.txt", dir + "/link.txt");

  FileListBox list(*drives, &window);
  list.SetPath("c:\\odd");
  EXPECT_EQ(Listed(list), QStringList({QStringLiteral("back\uFFFD5Cslash.txt"),
                                       QStringLiteral("caf\uFFFDE9.txt"), "link.txt", "new\nline.txt",
                                       "quote\"s'.txt", "semi;colon.txt", "with blank.txt", "日本語.txt"}));
  // List returns the real line break, but the view draws the symbol U+240A in its place so that
  // the entry stays on one row.
  EXPECT_EQ(Shown(View(list))[3], QString::fromUtf8("new\u240aline.txt"));
  // In a file name the semicolon is an ordinary character, unlike in a pattern.
  list.SetFileName("semi;colon.txt");
  EXPECT_EQ(list.ListIndex(), 5);
}

TEST_F(FileListBoxTest, DirectoryThatCannotBeReadKeepsOrEmptiesTheList) {
  map.box().write("c/gone/a.txt", "x");
  FileListBox list(*drives, &window);
  list.SetPath("c:\\gone");
  list.SetListIndex(0);
  QDir(map.host("c/gone")).removeRecursively();
  EXPECT_EQ(ErrorOf([&] { list.Refresh(); }), platform::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { list.SetPath("c:\\never"); }), platform::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { list.SetPath("c:\\doc\\b.txt"); }), platform::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { list.SetPath("d:\\"); }), platform::kErrDiskNotReady);
  // After four failed calls the path and even the selection are those from before the directory
  // went.
  EXPECT_EQ(list.Path(), "c:\\gone");
  EXPECT_EQ(list.FileName(), "a.txt");

  // The rest needs a folder that really refuses reading, which permission bits do not bring about
  // for root; the checks above have run by then.
  const testing_support::PermissionBitsHold bitsHold;
  if (!bitsHold.failure().empty()) GTEST_SKIP() << "root reads every folder here: " << bitsHold.failure();
  map.box().write("c/locked/a.txt", "x");
  // With only the execute bit the folder can be entered but its names cannot be read.
  QFile::setPermissions(map.host("c/locked"), QFileDevice::ExeOwner);
  list.SetPath("c:\\locked");
  EXPECT_EQ(list.ListCount(), 0);
  // Gives the owner access again, because a folder that cannot be read cannot be emptied and
  // removed.
  QFile::setPermissions(map.host("c/locked"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileListBoxTest, HundredThousandFilesAreAllListedAndStayUsable) {
  const QByteArray dir = QFile::encodeName(map.box().mkdir("c/many"));
  for (int i = 0; i < 100000; ++i) {
    // Six padded digits make the name order equal the number order, from f000000.bmp to
    // f099999.bmp, so index 99999 is the last file created.
    const QByteArray name = dir + "/f" + QByteArray::number(i).rightJustified(6, '0') + ".bmp";
    ASSERT_EQ(::close(::open(name.constData(), O_CREAT | O_WRONLY, 0644)), 0);
  }
  FileListBox list(*drives, &window);
  list.Move(0, 0, 3000, 4500);
  window.show();
  list.SetPath("c:\\many");
  ASSERT_EQ(list.ListCount(), 100000);
  EXPECT_EQ(list.List(99999), "f099999.bmp");
  QSignalSpy clicks(&list, &FileListBox::Click);
  QTest::keyClick(View(list), Qt::Key_Down);  // the first key only enters the list
  QTest::keyClick(View(list), Qt::Key_End);
  // The index is right as soon as the key is handled, before the event loop has run and Click has
  // been raised.
  EXPECT_EQ(list.ListIndex(), 99999);
  // Two keys before the event loop came round: one Click.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }));
  // The view must also have scrolled: the last row is current and at least partly inside the
  // visible area.
  EXPECT_TRUE(View(list)->visualRect(View(list)->currentIndex()).intersects(View(list)->viewport()->rect()));
}

}  // namespace
