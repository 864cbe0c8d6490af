// A real medium: an ext4 image with a label, loop-mounted where media go,
// followed through the kernel's mount table without a word from the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QProcess>

#include "list_fixture.h"
#include "platform/controls/drive_list_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/core/mounted_drives.h"

namespace {

using platform::DriveListBox;
using testing_support::WaitUntil;

bool RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
  QProcess p;
  p.start(program, arguments);
  const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (output) *output = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
  return ok;
}

class RealMountTest : public testing_support::ListTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    map.box().write("content/hello.txt", "hello\n");
    map.box().write("content/notes.txt", "notes\n");
    image_ = map.host("stick.img");
    QString why;
    if (!RunTool("mkfs.ext4", {"-q", "-L", "QVSTICK", "-d", map.host("content"), image_, "4M"}, &why))
      GTEST_SKIP() << "mkfs.ext4 could not make the image: " << why.toStdString();
    point_ = map.box().mkdir("media/QVSTICK");
    if (!RunTool("mount", {"-o", "loop", image_, point_}, &why))
      GTEST_SKIP() << "no loop mount here: " << why.toStdString();
    mounted_ = true;
    MakeDrives();
  }
  void TearDown() override {
    // A failed test may leave this process working on the medium: detach it
    // lazily then, so no mount outlives the test.
    if (mounted_ && !RunTool("umount", {point_})) RunTool("umount", {"-l", point_});
  }
  void Unmount() {
    ASSERT_TRUE(RunTool("umount", {point_}));
    mounted_ = false;
  }
  void MountAgain() {
    ASSERT_TRUE(RunTool("mount", {"-o", "loop", image_, point_}));
    mounted_ = true;
  }
  static QStringList Items(DriveListBox& list) {
    auto* combo = static_cast<QComboBox*>(list.widget());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }

  QString image_, point_;
  bool mounted_ = false;
};

TEST_F(RealMountTest, AMountedImageIsADriveUntilUnmountedAndKeepsItsLetter) {
  platform::MountedDrives media(*drives, map.windowsDir(), {map.host("media")});
  DriveListBox list(*drives, &window);
  platform::FileListBox files(*drives, &window);
  list.FollowMounts(media);
  ASSERT_TRUE(Items(list).contains("f: [QVSTICK]")) << Items(list).join(", ").toStdString();
  list.SetDrive("f:");
  files.SetPath("f:\\");
  EXPECT_EQ(files.ListCount(), 2);
  EXPECT_EQ(files.List(0), "hello.txt");

  // The program working on the medium does not keep it busy.
  drives->SetCurrentDrive("f:");
  drives->SetCurrentDirectory("f:\\lost+found");
  EXPECT_EQ(drives->CurrentDirectory(), "f:\\lost+found");
  Unmount();
  EXPECT_TRUE(WaitUntil([&] { return Items(list).contains("f:"); })) << Items(list).join(", ").toStdString();
  EXPECT_FALSE(drives->IsReady("f:"));

  MountAgain();
  EXPECT_TRUE(WaitUntil([&] { return Items(list).contains("f: [QVSTICK]"); }));
  files.Refresh();
  EXPECT_EQ(files.ListCount(), 2);

  // Unmounted while another drive is chosen, it goes; mounted again, it
  // comes back on its letter.
  list.SetDrive("c:");
  Unmount();
  EXPECT_TRUE(WaitUntil([&] { return !Items(list).join(" ").contains("f:"); }));
  MountAgain();
  EXPECT_TRUE(WaitUntil([&] { return Items(list).contains("f: [QVSTICK]"); }));
}

}  // namespace
