#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <thread>

#include "support/program_session.h"

namespace {

// The program started in c:\doc, all files listed; other programs change the
// disk under it.
class DiskFollowTest : public testing_support::ProgramUnderTest {
 protected:
  DiskFollowTest() {
    for (const char* file : {"c/doc/b.txt", "c/doc/d.txt", "c/doc/f.txt", "c/doc/sub/x.txt", "c/doc/.hidden"})
      map.box().write(file, "x");
    map.box().mkdir("c/doc/.dotdir");
    QDir::setCurrent(map.host("c/doc"));
  }
  Form1& StartAllFiles() {
    Form1& f = Start();
    f.Nonfil_idm_Click();
    return f;
  }
  QStringList Files() const {
    QStringList names;
    for (int i = 0; i < form->File1.ListCount(); ++i) names << form->File1.List(i);
    return names;
  }
  QString Host(const char* relative) const { return map.host(QString::fromUtf8(relative)); }
  static QScrollBar* ScrollOf(platform::Control& list) {
    return static_cast<QListView*>(list.widget())->verticalScrollBar();
  }
};

// Made and removed by another program: the list follows, the selection and
// the file shown stay as they were.
TEST_F(DiskFollowTest, AFileMadeOrRemovedElsewhereShowsWithTheSelectionKept) {
  Form1& f = StartAllFiles();
  f.File1.SetFileName("d.txt");
  const unsigned shown = f.FilesShown;

  map.box().write("c/doc/a.txt", "new");
  QTRY_COMPARE(Files(), QStringList({"a.txt", "b.txt", "d.txt", "f.txt"}));
  EXPECT_EQ(f.File1.FileName(), "d.txt");
  EXPECT_EQ(f.File1.ListIndex(), 2);

  QFile::remove(Host("c/doc/f.txt"));
  QTRY_COMPARE(Files(), QStringList({"a.txt", "b.txt", "d.txt"}));
  EXPECT_EQ(f.File1.FileName(), "d.txt");
  EXPECT_EQ(settings->CurrentName, "d.txt");
  EXPECT_EQ(f.FilesShown, shown) << "the file shown did not change";

  QDir().mkdir(Host("c/doc/newdir"));
  const QAbstractItemModel* dirs = static_cast<QListView*>(f.Dir1.widget())->model();
  QTRY_COMPARE(dirs->rowCount(), 4);  // c:\, doc, then newdir and sub
  EXPECT_EQ(dirs->index(2, 0).data().toString(), "newdir");
  EXPECT_EQ(f.Dir1.Path(), "c:\\doc");
}

// The selected file removed elsewhere moves the selection as "Del" does: the
// first file is selected and shown.
TEST_F(DiskFollowTest, TheSelectedFileRemovedElsewhereMovesTheSelectionAsDelDoes) {
  Form1& f = StartAllFiles();
  f.File1.SetFileName("d.txt");
  QFile::remove(Host("c/doc/d.txt"));
  QTRY_COMPARE(Files(), QStringList({"b.txt", "f.txt"}));
  EXPECT_EQ(f.File1.ListIndex(), 0);
  EXPECT_EQ(settings->CurrentFile, "c:\\doc\\b.txt");
}

// Only the file shown, when it is the one that changed, is shown again.
TEST_F(DiskFollowTest, TheFileShownIsShownAgainOnlyWhenItChanged) {
  Form1& f = StartAllFiles();
  f.File1.SetFileName("d.txt");
  unsigned shown = f.FilesShown;
  map.box().write("c/doc/b.txt", "another file");
  map.box().write("c/doc/new.txt", "");
  QTRY_COMPARE(Files().size(), 4);
  QTest::qWait(platform::DiskWatcher::kMinIntervalMs + 200);  // any re-read has run
  EXPECT_EQ(f.FilesShown, shown);

  {
    QFile file(Host("c/doc/d.txt"));  // written in place
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("written again");
  }
  QTRY_COMPARE(f.Text1.Text(), "written again");
  EXPECT_EQ(f.FilesShown, shown + 1);
  EXPECT_EQ(f.File1.FileName(), "d.txt");

  shown = f.FilesShown;
  map.box().write("c/doc/d.tmp", "replaced by a rename");  // as editors save
  ASSERT_EQ(::rename(QFile::encodeName(Host("c/doc/d.tmp")).constData(),
                     QFile::encodeName(Host("c/doc/d.txt")).constData()),
            0);
  QTRY_COMPARE(f.Text1.Text(), "replaced by a rename");
  EXPECT_EQ(f.FilesShown, shown + 1);
}

// The folder shown removed or renamed elsewhere: the lists go to the nearest
// folder above it, as for any folder removed behind the program's back. A
// change beside it in its parent re-reads nothing.
TEST_F(DiskFollowTest, TheFolderShownRemovedOrRenamedElsewhereMovesTheListsUp) {
  Form1& f = StartAllFiles();
  for (const bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "renamed" : "removed");
    map.box().write("c/doc/sub/x.txt", "x");
    f.Dir1.SetPath("c:\\doc\\sub");
    const unsigned rereads = f.DiskRereads;
    map.box().write("c/doc/beside.txt", "x");
    QTest::qWait(platform::DiskWatcher::kSettleMs + 300);
    EXPECT_EQ(f.DiskRereads, rereads);
    if (rename)
      ASSERT_TRUE(QDir().rename(Host("c/doc/sub"), Host("c/doc/sub2")));
    else
      ASSERT_TRUE(QDir(Host("c/doc/sub")).removeRecursively());
    QTRY_COMPARE(f.Dir1.Path(), "c:\\doc");
    EXPECT_EQ(f.File1.Path(), "c:\\doc");
    QDir(Host("c/doc/sub2")).removeRecursively();
  }
  EXPECT_TRUE(ui.boxes.isEmpty());
}

// Selection and scroll position stay where they were in a long list.
TEST_F(DiskFollowTest, TheScrollPositionStays) {
  for (int i = 0; i < 300; ++i)
    map.box().write(QStringLiteral("c/doc/m%1.txt").arg(i, 3, 10, QChar('0')), "");
  Form1& f = StartAllFiles();
  f.Form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Form.widget()));
  f.File1.SetFileName("m150.txt");
  QScrollBar* scroll = ScrollOf(f.File1);
  scroll->setValue(scroll->maximum() / 3);
  const int before = scroll->value();
  ASSERT_GT(before, 0);
  map.box().write("c/doc/a0.txt", "");
  QTRY_COMPARE(f.File1.ListCount(), 304);
  EXPECT_EQ(scroll->value(), before);
  EXPECT_EQ(f.File1.FileName(), "m150.txt");
}

// An unpack of 100,000 files into the folder shown: one re-read per half
// second at most, and all of them listed at the end.
TEST_F(DiskFollowTest, ABurstOfAHundredThousandFilesIsReadAtMostTwiceASecond) {
  Form1& f = StartAllFiles();
  const unsigned before = f.DiskRereads;
  constexpr int kFiles = 100'000;
  std::atomic<bool> done{false};
  QElapsedTimer clock;
  clock.start();
  std::thread unpack([&] {
    const QByteArray dir = QFile::encodeName(Host("c/doc/"));
    for (int i = 0; i < kFiles; ++i) {
      const int fd = ::open((dir + "u" + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
    done = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 120'000));
  unpack.join();
  QTRY_COMPARE_WITH_TIMEOUT(f.File1.ListCount(), kFiles + 3, 30'000);
  const qint64 elapsed = clock.elapsed();
  const unsigned rereads = f.DiskRereads - before;
  std::printf("%u re-reads for %d files in %lld ms\n", rereads, kFiles, static_cast<long long>(elapsed));
  EXPECT_GE(rereads, 1u);
  EXPECT_LE(rereads, 1 + elapsed / platform::DiskWatcher::kMinIntervalMs);
  EXPECT_EQ(f.File1.FileName(), "b.txt");
}

// F5 (and "最新の情報に更新") re-reads at once, without waiting for the watch.
TEST_F(DiskFollowTest, F5ReadsAtOnce) {
  Form1& f = StartAllFiles();
  map.box().write("c/doc/a.txt", "");
  QDir().mkdir(Host("c/doc/adir"));
  f.ListMenu1.refreshAction()->trigger();
  EXPECT_EQ(Files(), QStringList({"a.txt", "b.txt", "d.txt", "f.txt"}));
  EXPECT_EQ(f.File1.FileName(), "b.txt");
  EXPECT_FALSE(f.Watcher1.Pending());
  EXPECT_EQ(f.ListMenu1.refreshAction()->shortcut(), QKeySequence(Qt::Key_F5));
}

// "隠しﾌｧｲﾙを表示": off by default; on lists dot files and folders, and is
// stored under a key of its own that the next start reads.
TEST_F(DiskFollowTest, HiddenFilesAreShownByTheCheckItemAndRemembered) {
  {
    Form1& f = StartAllFiles();
    EXPECT_FALSE(f.ListMenu1.HiddenChecked());
    EXPECT_FALSE(Files().contains(".hidden"));
    std::unique_ptr<QMenu> menu(f.ListMenu1.makeMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "最新の情報に更新");
    EXPECT_EQ(menu->actions()[1]->text(), "隠しﾌｧｲﾙを表示");
    menu->actions()[1]->trigger();
    EXPECT_TRUE(f.ListMenu1.HiddenChecked());
    EXPECT_EQ(Files(), QStringList({".hidden", "b.txt", "d.txt", "f.txt"}));
    EXPECT_EQ(profiles.ReadValue("List", "ShowHidden", "Quorvin.INI"), "1");
    EXPECT_FALSE(profiles.ReadValue("Main", "RectM", "Quorvin.INI")) << "the other keys are not written";
  }
  testing_support::ProgramSession next(profiles, ui, MappedDrives(), false);  // the next start
  EXPECT_TRUE(next.form.ListMenu1.HiddenChecked());
  next.form.Nonfil_idm_Click();
  EXPECT_EQ(next.form.File1.List(0), ".hidden");

  next.form.ListMenu1.hiddenAction()->trigger();
  EXPECT_FALSE(next.form.ListMenu1.HiddenChecked());
  EXPECT_EQ(profiles.ReadValue("List", "ShowHidden", "Quorvin.INI"), "0");
}

}  // namespace
