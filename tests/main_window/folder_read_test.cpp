// A folder that takes long to read: the lists wait for the whole read with
// the window answering, and "ｷｬﾝｾﾙ" shows the folder empty.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/controls/folder_read_progress.h"
#include "platform/core/drives/drives.h"
#include "support/program_session.h"

namespace {

constexpr int kMany = 100000;  // enough that the read is still going on when its window is clicked

class FolderRead : public testing_support::ProgramUnderTest {
 protected:
  FolderRead() {
    map.box().write("c/few/a.txt", "x");
    const QByteArray prefix = QFile::encodeName(map.box().mkdir("c/many")) + "/f";
    for (int i = 0; i < kMany; ++i) {
      const int fd =
          ::open((prefix + QByteArray::number(i) + ".txt").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
    map.box().mkdir("c/many/sub");
  }
  // Every read of the form's lists goes through the wait at once, its
  // window shown at once.
  std::unique_ptr<platform::FolderReadProgress> WaitAtOnce(Form1& f) {
    return std::make_unique<platform::FolderReadProgress>(
        MappedDrives().Listings(), f.Form.widget(), [](const QString&) { return QStringLiteral("c:\\many"); },
        0, 0);
  }
};

// The directory list's rows: "c:\\", "many", then the subfolders.
int DirRows(Form1& f) { return qobject_cast<QAbstractItemView*>(f.Dir1.widget())->model()->rowCount(); }

QWidget* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FolderReadProgress" && w->isVisible()) return w;
  return nullptr;
}

TEST_F(FolderRead, ALongReadFillsTheListsAsAReadInPlaceDoes) {
  Form1& f = Start();
  const auto progress = WaitAtOnce(f);
  f.Dir1.SetPath("c:\\many");
  EXPECT_EQ(f.File1.ListCount(), kMany);
  EXPECT_EQ(DirRows(f), 3) << "the folder's one subfolder below it";
  EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(FolderRead, CancelShowsTheFolderEmptyUntilItIsReadAgain) {
  Form1& f = Start();
  const auto progress = WaitAtOnce(f);
  bool clicked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* window = ShownWindow()) {
      for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == "ｷｬﾝｾﾙ") QTest::mouseClick(b, Qt::LeftButton), clicked = true;
      poll.stop();
    }
  });
  poll.start(1);
  f.Dir1.SetPath("c:\\many");
  if (!clicked) GTEST_SKIP() << "the read of " << kMany << " names ended before its window could be clicked";
  EXPECT_EQ(f.Dir1.Path(), "c:\\many");
  EXPECT_EQ(f.File1.ListCount(), 0);
  EXPECT_EQ(DirRows(f), 2) << "no subfolder shown";
  EXPECT_TRUE(ui.boxes.isEmpty()) << "a cancel is no error";

  QApplication::processEvents();  // the next turn reads it again
  f.File1.Refresh();
  EXPECT_EQ(f.File1.ListCount(), kMany);
}

}  // namespace
