#include "platform/core/mounted_drives.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "list_fixture.h"
#include "platform/controls/drive_list_box.h"

namespace {

using platform::DriveListBox;
using platform::MountedDrives;

// The drive map of ListTest (c:, d: without its medium, e:) and media mounted
// in <root>/media, as a mount table written to a file says.
class MountedDrivesTest : public testing_support::ListTest {
 protected:
  void SetUp() override {
    MakeDrives();
    map.box().mkdir("media/USB STICK");
    map.box().mkdir("media/CARD");
    Mount({"USB STICK", "CARD"});
  }

  void Mount(const QStringList& names) const {
    QByteArray table = "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
    for (const QString& name : names)
      table += "40 22 8:17 / " + map.host("media/" + name).toUtf8().replace(" ", "\\040") +
               " rw - vfat /dev/x rw\n";
    map.box().write("mountinfo", table);
  }
  std::unique_ptr<MountedDrives> Media() const {
    return std::make_unique<MountedDrives>(*drives, map.windowsDir(), QStringList{map.host("media")},
                                           map.host("mountinfo"), map.host("no-disk"));
  }
  static QStringList Items(DriveListBox& list) {
    auto* combo = static_cast<QComboBox*>(list.widget());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
};

TEST_F(MountedDrivesTest, MediaAreDrivesWithTheirLabelsAndAreGoneWhenAwayUnlessChosen) {
  const auto media = Media();
  DriveListBox list(*drives, &window);
  list.FollowMounts(*media);
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d:", "e: [e]", "f: [CARD]", "g: [USB STICK]"}));
  EXPECT_EQ(drives->HostPath("g:\\"), map.host("media/USB STICK"));
  EXPECT_EQ(drives->DosPath(map.host("media/CARD/x.txt")), "f:\\x.txt");

  // A change of the table that changes no medium (a mount elsewhere) leaves
  // the list alone: an open drop-down stays as it is.
  map.box().write("mountinfo",
                  map.box().read("mountinfo") + "50 22 0:60 / /snap/core/1 ro - squashfs /dev/loop9 ro\n");
  QSignalSpy rowsRemoved(static_cast<QComboBox*>(list.widget())->model(), &QAbstractItemModel::rowsRemoved);
  list.MountsChanged();
  EXPECT_EQ(rowsRemoved.size(), 0);

  // Working on a medium, the process stays out of it; names still resolve there.
  drives->SetCurrentDrive("g:");
  EXPECT_EQ(QDir::currentPath(), "/");
  EXPECT_EQ(drives->HostPath("x.txt"), map.host("media/USB STICK/x.txt"));
  drives->SetCurrentDrive("c:");
  EXPECT_EQ(QDir::currentPath(), map.host("c"));

  list.SetDrive("g:");
  QSignalSpy changes(&list, &DriveListBox::Change);
  Mount({});  // both unmounted; their folders stay, as under /mnt
  list.MountsChanged();
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d:", "e: [e]", "g:"}));  // the chosen one: not ready
  EXPECT_EQ(ErrorOf([&] { drives->HostPath("g:\\"); }), platform::kErrDiskNotReady);
  EXPECT_EQ(drives->DosPath(map.host("media/USB STICK/a.txt")), "");  // an empty root holds nothing
  EXPECT_EQ(changes.size(), 0);

  list.SetDrive("g:");  // the same drive again keeps it
  EXPECT_EQ(Items(list).size(), 4);
  QStringList seen;
  QObject::connect(&list, &DriveListBox::Change, [&] { seen = Items(list); });
  list.SetDrive("e:");  // another drive: it goes, before Change is raised
  EXPECT_EQ(seen, QStringList({"c: [c]", "d:", "e: [e]"}));
  EXPECT_EQ(list.Drive(), "e: [e]");
  EXPECT_EQ(changes.size(), 1);

  Mount({"USB STICK"});  // back: on its letter of last time
  list.MountsChanged();
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d:", "e: [e]", "g: [USB STICK]"}));
}

TEST_F(MountedDrivesTest, LettersAreRememberedBesideTheMapAndTheMapsLettersNeverTaken) {
  {
    const auto media = Media();
    media->Update("c:");
  }
  EXPECT_EQ(map.box().read("config/quorvin/media_letters"),
            "# The drive letter each removable volume had last: letter, blank, volume.\n"
            "f: LABEL=CARD\n"
            "g: LABEL=USB STICK\n");

  // The next run: USB STICK alone comes first, and still gets g:.
  Mount({"USB STICK"});
  MakeDrives();
  const auto media = Media();
  DriveListBox list(*drives, &window);
  list.FollowMounts(*media);
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d:", "e: [e]", "g: [USB STICK]"}));

  // The user links g: by hand: the map has it, the medium moves on.
  list.SetDrive("g:");
  map.Link("g:", "c");
  list.Refresh();
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d:", "e: [e]", "g: [c]", "h: [USB STICK]"}));
  EXPECT_EQ(list.Drive(), "g: [c]");
}

TEST_F(MountedDrivesTest, AMemoryThatCannotBeWrittenCostsNoDrive) {
  map.box().mkdir("config/quorvin/media_letters");  // a folder where the file would go
  const auto media = Media();
  DriveListBox list(*drives, &window);
  list.FollowMounts(*media);
  EXPECT_EQ(Items(list).size(), 5);
}

}  // namespace
