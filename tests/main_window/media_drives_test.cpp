#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "platform/controls/mount_watcher.h"
#include "platform/core/drives/mount_table.h"
#include "support/program_session.h"

namespace {

// The program started in c:\doc of a drive map (c:, d: without its medium,
// e:), in a mount namespace of its own, where the test mounts file systems
// (tmpfs) under <sandbox>/media/u as a desktop mounts USB sticks under
// /media/$USER.
class MediaDrives : public testing_support::ProgramUnderTest {
 protected:
  void SetUp() override {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "no mount namespace of its own (needs root): " << std::strerror(errno);
    ASSERT_NO_FATAL_FAILURE(UnmountTheMachinesMedia());
    map.box().write("c/doc/readme.txt", "x");
    QDir::setCurrent(map.host("c/doc"));
    Form1& f = Start();
    f.Media1.SetBases({map.host("media/u")});
  }
  void TearDown() override {
    for (const char* label : {"STICK", "OTHER"}) umount2(Point(label).constData(), MNT_DETACH);
  }
  // The namespace is a copy of the machine's: a stick or an image the
  // machine has mounted under /media/$USER or /mnt would take a letter when
  // the program starts, before it is pointed at the sandbox. Detached here
  // only.
  static void UnmountTheMachinesMedia() {
    for (int round = 0; round < 16; ++round) {  // mounts stacked on one point come off one by one
      const QList<platform::MediaVolume> media =
          platform::MediaVolumes(platform::MountWatcher().Mounts(), platform::DefaultMediaBases());
      if (media.isEmpty()) return;
      for (const platform::MediaVolume& volume : media)
        ASSERT_EQ(umount2(QFile::encodeName(volume.mountPoint).constData(), MNT_DETACH), 0)
            << volume.mountPoint.toStdString() << ": " << std::strerror(errno);
    }
    FAIL() << "the machine's media do not come off";
  }
  QByteArray Point(const char* label) const {
    return QFile::encodeName(map.host(QStringLiteral("media/u/") + label));
  }
  // A volume mounted as a desktop mounts it, with one file on it.
  void Mount(const char* label) {
    QDir().mkpath(QFile::decodeName(Point(label)));
    ASSERT_EQ(mount("quorvin-test", Point(label).constData(), "tmpfs", 0, "size=1m"), 0)
        << std::strerror(errno);
    map.box().write(QStringLiteral("media/u/") + label + "/on-" + label + ".txt", "x");
  }
  void Unmount(const char* label) { ASSERT_EQ(umount(Point(label).constData()), 0) << std::strerror(errno); }
  QStringList DriveList() const {
    auto* combo = static_cast<QComboBox*>(form->Drive1.widget());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
};

// Mounted, shown, unmounted ("not ready"), mounted again on the same letter,
// which the next start remembers too; the letter given up once another drive
// is chosen after the unmount.
TEST_F(MediaDrives, AMountedVolumeIsADriveOnTheSameLetterEachTime) {
  Form1& f = *form;
  Mount("OTHER");
  QTRY_VERIFY(DriveList().contains("f: [OTHER]"));  // c:, d:, e: are mapped
  Mount("STICK");
  QTRY_VERIFY(DriveList().contains("g: [STICK]"));
  f.Drive1.SetDrive("g:");
  EXPECT_EQ(f.Dir1.Path(), "g:\\");
  EXPECT_EQ(settings->CurrentName, "on-STICK.txt");

  Unmount("STICK");
  QTRY_VERIFY(!MappedDrives().IsReady("g:"));
  EXPECT_TRUE(f.Drive1.Drive().startsWith("c:"))
      << "back on the start drive, as for a drive without its disk";
  EXPECT_TRUE(DriveList().contains("g:")) << "not ready, still listed";

  Mount("STICK");
  QTRY_VERIFY(DriveList().contains("g: [STICK]"));
  EXPECT_EQ(profiles.ReadValue("Media", "name:STICK", "Media.INI"), "g:");

  Unmount("STICK");
  QTRY_VERIFY(!MappedDrives().IsReady("g:"));
  f.Drive1.SetDrive("e:");  // another drive chosen: the letter is free again
  EXPECT_FALSE(DriveList().contains("g:"));
  EXPECT_FALSE(MappedDrives().IsMapped("g:"));
  EXPECT_TRUE(MappedDrives().IsReady("f:"));

  // The next start, with only this volume mounted: its remembered letter,
  // not the first free one.
  Unmount("OTHER");
  Mount("STICK");
  platform::Drives fresh(map.windowsDir());
  testing_support::ProgramSession next(profiles, ui, fresh, false);
  next.form.Media1.SetBases({map.host("media/u")});
  next.form.Mounts1_Change();
  EXPECT_EQ(fresh.Root("g:"), map.host("media/u/STICK"));
  EXPECT_FALSE(fresh.IsMapped("f:"));
}

// The program working on a medium (a file command or a shortcut made its
// drive current) does not keep it busy: the desktop can still unmount it.
TEST_F(MediaDrives, AMediumTheProgramWorksOnCanBeUnmounted) {
  Mount("STICK");
  QTRY_VERIFY(DriveList().contains("f: [STICK]"));
  MappedDrives().SetCurrentDrive("f:");
  MappedDrives().SetCurrentDirectory("f:\\");
  EXPECT_EQ(MappedDrives().CurrentDirectory(), "f:\\");
  EXPECT_EQ(MappedDrives().HostPath("on-STICK.txt"), map.host("media/u/STICK/on-STICK.txt"));
  Unmount("STICK");
  QTRY_VERIFY(!MappedDrives().IsReady("f:"));
}

// A letter the user mapped by hand is never taken, even where a volume
// remembers it; one another volume remembers is passed over while others
// are free.
TEST_F(MediaDrives, AHandMappedLetterIsNeverTaken) {
  map.box().write("config/quorvin/Media.INI",
                  "[Media]\nname:STICK=g:\nname:ELSE=f:\n[Letters]\ng:=name:STICK\nf:=name:ELSE\n");
  map.Link("g:", "e");
  form->Drive1.Refresh();
  Mount("STICK");
  QTRY_VERIFY(MappedDrives().IsMapped("h:"));
  EXPECT_EQ(MappedDrives().Root("h:"), map.host("media/u/STICK"));
  EXPECT_EQ(MappedDrives().Root("g:"), map.host("e"));
  EXPECT_FALSE(MappedDrives().IsMapped("f:")) << "f: is remembered for another volume";
}

// A disk image loop-mounted under /media/$USER/LABEL, as udisksctl mounts an
// image: a drive showing the image's files, the same letter after an unmount
// and a mount again.
TEST_F(MediaDrives, ALoopMountedImageIsADrive) {
  if (QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4")).isEmpty())
    GTEST_SKIP() << "mkfs.ext4 is not installed (e2fsprogs)";
  map.box().write("image-files/inside.txt", "on the image");
  const QString image = map.host("disk.img");
  ASSERT_EQ(QProcess::execute(QStringLiteral("mkfs.ext4"),
                              {"-q", "-L", "QVDISK", "-d", map.host("image-files"), image, "4M"}),
            0);
  const QString point = map.host("media/u/QVDISK");
  QDir().mkpath(point);
  const auto loopMount = [&] {
    return QProcess::execute(QStringLiteral("mount"), {"-o", "loop,ro", image, point});
  };
  if (loopMount() != 0) GTEST_SKIP() << "no loop device to mount the image on";
  QTRY_VERIFY(DriveList().contains("f: [QVDISK]"));
  form->Drive1.SetDrive("f:");
  EXPECT_EQ(settings->CurrentFile, "f:\\inside.txt");
  EXPECT_EQ(form->Text1.Text(), "on the image");

  ASSERT_EQ(QProcess::execute(QStringLiteral("umount"), {point}), 0);
  QTRY_VERIFY(!MappedDrives().IsReady("f:"));
  ASSERT_EQ(loopMount(), 0);
  QTRY_VERIFY(MappedDrives().IsReady("f:"));
  EXPECT_EQ(MappedDrives().Root("f:"), point);
  ASSERT_EQ(QProcess::execute(QStringLiteral("umount"), {point}), 0);
}

}  // namespace
