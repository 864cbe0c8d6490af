/*
 * Parses hand-written mount tables with ParseMountInfo, passes the result to FindMediaVolumes with
 * a list of roots and a folder of udev links, and checks which volumes come out, in what order and
 * under what key. The link folder is a parameter, so a sandbox can take the place of /dev/disk.
 * The roots themselves are checked apart, through an environment variable.
 */
#include "platform/core/media_volumes.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/sandbox.h"
#include "support/scoped_env.h"

namespace {

using platform::FindMediaVolumes;
using platform::MediaVolume;
using platform::ParseMountInfo;

QStringList MountPoints(const std::vector<MediaVolume>& volumes) {
  QStringList points;
  for (const MediaVolume& v : volumes) points << v.mountPoint;
  return points;
}

// The stick below /media/anna is dropped because that root is itself a mount, and /mnt/lazy
// because only autofs is on it. A blank (0x20) sorts before "/" (0x2F), so "/mnt/a b" falls
// between /mnt/a and /mnt/a/inner; comparing with just the previous entry would let the inner
// mount through.
TEST(MediaVolumes, TakesTheMountsOnAndBelowTheRootsOutermostAndOnTop) {
  const auto table = ParseMountInfo(
      "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
      "30 22 8:17 / /media/anna/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
      "31 22 8:33 / /media/annabel/CARD rw - vfat /dev/sdc1 rw\n"  // another user's: not a prefix match
      "32 22 8:18 / /media/anna rw,relatime - tmpfs tmpfs rw\n"    // the root itself
      "33 22 0:40 / /mnt/auto rw - autofs systemd-1 rw\n"          // a placeholder, then the volume on it
      "34 33 8:49 / /mnt/auto rw - ext4 /dev/sdd1 rw\n"
      "35 22 0:41 / /mnt/lazy rw - autofs systemd-1 rw\n"  // never mounted yet
      "36 22 0:42 / /mnt/a\\040b rw - tmpfs tmpfs rw\n"
      "37 22 0:43 / /mnt/a rw - tmpfs tmpfs rw\n"
      "38 37 0:44 / /mnt/a/inner rw - tmpfs tmpfs rw\n"  // inside /mnt/a, after "/mnt/a b" in order
      "39 22 0:45 / /run/media/anna/ISO rw - iso9660 /dev/loop0 ro\n"
      "40 22 0:46 / /srv/data rw - ext4 /dev/sde1 rw\n");
  // One root ends in a slash and has to match like the others.
  const auto volumes = FindMediaVolumes(table, {"/media/anna", "/run/media/anna/", "/mnt"}, "/nonexistent");
  EXPECT_EQ(MountPoints(volumes),
            QStringList({"/media/anna", "/mnt/a", "/mnt/a b", "/mnt/auto", "/run/media/anna/ISO"}));
  EXPECT_EQ(volumes.back().key, "LABEL=ISO");  // no udev links: the folder's name stands for the label
  EXPECT_EQ(volumes.back().label, "ISO");
}

TEST(MediaVolumes, NamesAVolumeByUdevsUuidAndLabelLinks) {
  testing_support::Sandbox box;
  const QString device = box.write("dev/sdb1", "");
  box.write("dev/sdc1", "");
  box.mkdir("disk/by-uuid");
  box.mkdir("disk/by-label");
  QFile::link(device, box.path("disk/by-uuid/1234-ABCD"));
  // A link to another device, which must not be taken for this volume's UUID.
  QFile::link(box.path("dev/sdc1"), box.path("disk/by-uuid/9999-0000"));
  // udev writes a blank in a link name as \x20, so the label has to be decoded to give "My Stick".
  QFile::link(device, box.path("disk/by-label/My\\x20Stick"));
  QFile::link(box.path("dev/sdb1"), box.path("dev/link-to-sdb1"));  // the table may name it by another path

  const QByteArray table = "30 22 8:17 / /media/anna/My\\040Stick rw - vfat " +
                           box.path("dev/link-to-sdb1").toUtf8() +
                           " rw\n"
                           "31 22 8:17 / /media/anna/NOLINK rw - vfat /dev/sdz9 rw\n";
  const auto volumes = FindMediaVolumes(ParseMountInfo(table), {"/media/anna"}, box.path("disk"));
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0].key, "UUID=1234-ABCD");
  EXPECT_EQ(volumes[0].label, "My Stick");
  EXPECT_EQ(volumes[1].key, "LABEL=NOLINK");
}

TEST(MediaVolumes, RootsComeFromTheVariableOrTheUsersMediaFolders) {
  {
    // The empty part between the two colons is dropped, so "/a::/b/c" gives two roots, not three.
    const testing_support::ScopedEnv roots("QUORVIN_MEDIA_ROOTS", QByteArray("/a::/b/c"));
    EXPECT_EQ(platform::MediaRoots(), QStringList({"/a", "/b/c"}));
  }
  const testing_support::ScopedEnv unset("QUORVIN_MEDIA_ROOTS", std::nullopt);
  const QStringList roots = platform::MediaRoots();
  ASSERT_EQ(roots.size(), 3);
  EXPECT_TRUE(roots[0].startsWith("/media/"));
  EXPECT_TRUE(roots[1].startsWith("/run/media/"));
  EXPECT_EQ(roots[2], "/mnt");
}

}  // namespace
