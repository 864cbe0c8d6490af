/*
 * Checks the drive list against a drive map in a sandbox, where c: and e: are ready and d: has no
 * medium at first. Choices come from code, from the keyboard and from a changed map. Each test
 * compares the combo's texts, the current drive and the Change events, which must follow real
 * changes only.
 */
#include "platform/controls/drive_list_box.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "list_fixture.h"

namespace {

using platform::DriveListBox;

class DriveListBoxTest : public testing_support::ListTest {
 protected:
  void SetUp() override { MakeDrives(); }
  static QStringList Items(DriveListBox& list) {
    auto* combo = static_cast<QComboBox*>(list.widget());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
};

TEST_F(DriveListBoxTest, ListsEveryDriveReadyOrNot) {
  DriveListBox list(*drives, &window);
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d:", "e: [e]"}));
  EXPECT_EQ(list.Drive(), "c: [c]");
}

TEST_F(DriveListBoxTest, SettingAnotherDriveRaisesChangeBeforeReturning) {
  DriveListBox list(*drives, &window);
  QStringList seen;
  QObject::connect(&list, &DriveListBox::Change, [&] { seen << list.Drive(); });
  // Only the letter counts: case and the bracketed text are ignored. The list starts on c:, so
  // this raises Change once, and the plain "e:" after it raises nothing.
  list.SetDrive("E: [anything]");
  list.SetDrive("e:");
  list.SetDrive("d:");  // not ready, yet it can be chosen
  EXPECT_EQ(seen, QStringList({"e: [e]", "d:"}));
  EXPECT_EQ(ErrorOf([&] { list.SetDrive("q:"); }), platform::kErrDeviceUnavailable);
  EXPECT_EQ(ErrorOf([&] { list.SetDrive("photo"); }), platform::kErrDeviceUnavailable);
  EXPECT_EQ(list.Drive(), "d:");

  // A handler that chooses again from inside its own event nests.
  QObject::connect(&list, &DriveListBox::Change, [&] {
    // Handlers run in the order they were connected, so the recorder notes "d:" before this one
    // moves on to c:. The condition ends the nesting, as c: does not match.
    if (list.Drive().startsWith("d:")) list.SetDrive("c:");
  });
  list.SetDrive("e:");
  list.SetDrive("d:");
  EXPECT_EQ(seen, QStringList({"e: [e]", "d:", "e: [e]", "d:", "c: [c]"}));
  EXPECT_EQ(list.Drive(), "c: [c]");
}

TEST_F(DriveListBoxTest, RefreshRereadsTheMap) {
  DriveListBox list(*drives, &window);
  list.SetDrive("e:");
  QSignalSpy changes(&list, &DriveListBox::Change);
  map.box().mkdir("missing");  // d: gets its medium
  map.Link("f:", "e");
  list.Refresh();
  EXPECT_EQ(Items(list), QStringList({"c: [c]", "d: [missing]", "e: [e]", "f: [e]"}));
  EXPECT_EQ(changes.size(), 0);

  // With e: gone the choice falls back to c:, which is a change and raises one event, unlike the
  // refresh above that kept e:.
  QFile::remove(map.windowsDir() + "/dosdevices/e:");  // the chosen drive goes away
  list.Refresh();
  EXPECT_EQ(list.Drive(), "c: [c]");
  EXPECT_EQ(changes.size(), 1);
}

TEST_F(DriveListBoxTest, UserChoiceRaisesChange) {
  DriveListBox list(*drives, &window);
  QSignalSpy changes(&list, &DriveListBox::Change);
  QTest::keyClick(list.widget(), Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }));
  EXPECT_EQ(list.Drive(), "d:");
}

}  // namespace
