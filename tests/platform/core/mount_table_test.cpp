#include "platform/core/mount_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "support/sandbox.h"

namespace {

using platform::MountEntry;
using platform::ParseMountInfo;
using platform::UnescapeMountField;

// Lines as the kernel writes them (from a Debian 12 desktop with udisks2),
// then lines no kernel writes, which are skipped without harm to the rest.
constexpr char kTable[] =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "25 22 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "1043 29 8:17 / /media/anna/USB\\040STICK rw,nosuid,nodev,relatime shared:598 master:3 - vfat /dev/sdb1 "
    "rw,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,shortname=mixed,utf8,errors=remount-ro\n"
    "1100 29 7:0 / /media/anna/Ubuntu\\04022.04\\040LTS\\040amd64 ro,nosuid,nodev,relatime - iso9660 "
    "/dev/loop0 ro,norock,check=r,map=n,blocksize=2048,iocharset=utf8\n"
    "1200 22 0:50 /sub\\134dir /mnt/tab\\011and\\012line\\134 rw - tmpfs none rw\n"
    "1300 22 0:51 / /mnt/old rw - tmpfs tmpfs\n"  // no super options (old kernels)
    "\n"
    "garbage\n"
    "1400 22 0:52 / /mnt/noseparator rw shared:4 tmpfs tmpfs rw\n"
    "1500 22 0:53 / /mnt/short rw - tmpfs\n"
    "x1 22 0:54 / /mnt/badid rw - tmpfs tmpfs rw\n"
    "1600 -1 0:55 / /mnt/negative rw - tmpfs tmpfs rw\n"
    "1700 22 0:56 / /mnt/last rw - tmpfs last rw";  // no line break at the end

TEST(MountTable, ParsesKernelLinesAndSkipsBrokenOnes) {
  const std::vector<MountEntry> entries = ParseMountInfo(kTable);
  struct Expected {
    int id, parentId;
    QByteArray root, mountPoint, fsType, source;
  };
  const std::vector<Expected> expected{
      {22, 1, "/", "/", "ext4", "/dev/sda2"},
      {25, 22, "/", "/proc", "proc", "proc"},
      {1043, 29, "/", "/media/anna/USB STICK", "vfat", "/dev/sdb1"},
      {1100, 29, "/", "/media/anna/Ubuntu 22.04 LTS amd64", "iso9660", "/dev/loop0"},
      {1200, 22, "/sub\\dir", "/mnt/tab\tand\nline\\", "tmpfs", "none"},
      {1300, 22, "/", "/mnt/old", "tmpfs", "tmpfs"},
      {1700, 22, "/", "/mnt/last", "tmpfs", "last"},
  };
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].mountPoint.toStdString());
    EXPECT_EQ(entries[i].id, expected[i].id);
    EXPECT_EQ(entries[i].parentId, expected[i].parentId);
    EXPECT_EQ(entries[i].root, expected[i].root);
    EXPECT_EQ(entries[i].mountPoint, expected[i].mountPoint);
    EXPECT_EQ(entries[i].fsType, expected[i].fsType);
    EXPECT_EQ(entries[i].source, expected[i].source);
  }
}

TEST(MountTable, UnescapesOnlyThreeOctalDigits) {
  const std::vector<std::pair<QByteArray, QByteArray>> cases{
      {"a\\040b", "a b"},
      {"\\303\\244", "\xc3\xa4"},  // the bytes of a UTF-8 "ä", one escape each
      {"end\\04", "end\\04"},      // cut short
      {"\\0x41", "\\0x41"},        // not octal
      {"\\400", "\\400"},          // above a byte
      {"\\\\134", "\\\\"},         // a plain backslash, then an escaped one
      {"", ""},
  };
  for (const auto& [field, unescaped] : cases)
    EXPECT_EQ(UnescapeMountField(field), unescaped) << field.data();
}

TEST(MountTable, ReadsThisProcessTableAndNothingFromAMissingFile) {
  const std::vector<MountEntry> own = platform::ReadMountTable();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(
      std::any_of(own.begin(), own.end(), [](const MountEntry& e) { return e.mountPoint == "/proc"; }));

  testing_support::Sandbox box;
  EXPECT_TRUE(platform::ReadMountTable(box.path("nothing")).empty());
}

}  // namespace
