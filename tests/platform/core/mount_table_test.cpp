#include "platform/core/drives/mount_table.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/sandbox.h"

namespace {

using platform::Mount;

TEST(MountTable, LinesGiveTheirMountPointSourceAndTypeAndJunkIsSkipped) {
  const QByteArray text =
      "26 32 0:24 / /proc rw,relatime - proc proc rw\n"
      // optional fields before the separator; blanks, a tab and "\" escaped
      "97 29 8:17 / /media/u/MY\\040STICK\\011x\\134 rw,nosuid shared:52 master:1 - vfat /dev/sdb1 rw\n"
      "98 29 7:0 / /run/media/u/ISO ro - iso9660 /dev/loop0 ro\n"
      "96 29 8:33 / /media/u/caf\xE9 rw - vfat /dev/sdc1 rw\n"  // a label that is not UTF-8
      "garbage\n"
      "1 2 3 4 5\n"
      "1 2 3:4 / /no-separator rw shared:1 vfat /dev/x rw\n"
      "1 2 3:4 / /cut-short rw - vfat\n"
      "\n"
      "99 29 0:50 / /mnt rw - tmpfs none rw";  // no line end at the end
  const QList<Mount> mounts = platform::ParseMountInfo(text);
  ASSERT_EQ(mounts.size(), 5);
  EXPECT_EQ(mounts[0].mountPoint, "/proc");
  // In the host-path text form: every byte kept, a "\" escaped.
  EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/media/u/MY STICK\tx\uFFFD5C"));
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[1].fsType, "vfat");
  EXPECT_EQ(mounts[2].fsType, "iso9660");
  EXPECT_EQ(mounts[3].mountPoint, QStringLiteral("/media/u/caf\uFFFDE9"));
  EXPECT_EQ(mounts[4].mountPoint, "/mnt");
  EXPECT_TRUE(platform::ParseMountInfo(QByteArray("\\\\\\777 \\0 - - -\n", 14)).size() <= 1);
}

// Media are the mounts on a base or right in one, each once, known by the
// UUID or label the device has in /dev/disk, else by their folder's name.
TEST(MountTable, MediaAreTheMountsRightInTheBasesKnownByUuidLabelOrName) {
  testing_support::Sandbox box;
  const QString dev = box.write("dev/sdb1", "");
  box.write("dev/loop0", "");
  box.mkdir("disk/by-uuid");
  box.mkdir("disk/by-label");
  ASSERT_TRUE(QFile::link(dev, box.path("disk/by-uuid/1234-ABCD")));
  ASSERT_TRUE(QFile::link(box.path("dev/loop0"), box.path("disk/by-label/My=Disc")));
  const QList<Mount> mounts = {
      {"/media/u/STICK", dev, "vfat"},
      {"/media/u/DISC", box.path("dev/loop0"), "iso9660"},
      {"/media/u/RAM", "tmpfs", "tmpfs"},
      {"/media/u/RAM", "none", "tmpfs"},  // mounted over: the last counts
      {"/media/u/STICK/deeper", dev, "vfat"},
      {"/media/other/X", dev, "vfat"},
      {"/mnt", "/dev/sdc1", "ext4"},
      {"/mntx", "/dev/sdc2", "ext4"},
      {"/", "/dev/sda1", "ext4"},
  };
  const QList<platform::MediaVolume> volumes =
      platform::MediaVolumes(mounts, {"/media/u", "/run/media/u", "/mnt"}, box.path("disk"));
  QStringList seen;
  for (const platform::MediaVolume& v : volumes) seen << v.mountPoint + " " + v.identity;
  EXPECT_EQ(seen, QStringList({"/media/u/STICK uuid:1234-ABCD", "/media/u/DISC label:My%3DDisc",
                               "/media/u/RAM name:RAM", "/mnt name:mnt"}));
}

}  // namespace
