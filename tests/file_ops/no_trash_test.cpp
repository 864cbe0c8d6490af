// Drive e: on a file system of its own whose top-directory trash is a link
// (the home trash lies on another file system): no Trash can take a file
// there, so "Del", "Cp", "Sv" and "ﾌｧｲﾙ作成" ask before one is lost.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "file_commands_fixture.h"
#include "support/file_system_fixtures.h"

namespace {

using namespace testing_support;

constexpr const char* kQuestion = "ごみ箱に移動できません。完全に削除しますか？";

class NoTrashTest : public FileCommandsTest {
 protected:
  NoTrashTest() : disk_(map.host("e")) {
    if (!disk_.mounted()) return;
    map.box().mkdir("elsewhere");
    QFile::link(map.host("elsewhere"), map.host("e/.Trash-" + QString::number(::geteuid())));
    map.box().write("e/a.txt", "old a");
    map.box().write("e/$temp.txt", "notes the user kept");
  }
  bool Mounted() const { return disk_.mounted(); }

  void ExpectAsked() const {
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, kQuestion);
    EXPECT_EQ(ui.boxes[0].flags, platform::kMbIconExclamation | platform::kMbYesNo | platform::kMbDefButton2);
    EXPECT_EQ(ui.beeps, 0);
  }

 private:
  MountedTmpfs disk_;
};

TEST_F(NoTrashTest, DelAsksAndOnlyYesDeletes) {
  if (!Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; a file system without trash is not tested";
  Form1& f = Start();
  f.Drive1.SetDrive("e:");
  ASSERT_EQ(f.File1.FileName(), "$temp.txt");
  const QStringList before = Tree("e");

  ui.answers = {platform::kIdNo};
  f.Command3_Click();
  ExpectAsked();
  EXPECT_EQ(Tree("e"), before);
  EXPECT_TRUE(QDir(map.host("elsewhere")).isEmpty());

  ui.boxes.clear();
  f.Command3_Click();  // no answer scripted: the default button
  ExpectAsked();
  EXPECT_EQ(Tree("e"), before) << "No is the default";

  ui.boxes.clear();
  ui.answers = {platform::kIdYes};
  f.Command3_Click();
  ExpectAsked();
  EXPECT_EQ(Tree("e"), QStringList({".Trash-" + QString::number(::geteuid()) + "=folder", "a.txt=old a"}));
  EXPECT_TRUE(QDir(map.host("elsewhere")).isEmpty()) << "nothing went through the link";
  EXPECT_EQ(Files(), QStringList({"a.txt"}));
}

// Each command that would replace a file there: No leaves every file as it
// was (no copy, no temporary file), Yes puts the new file in its place.
TEST_F(NoTrashTest, CpSvAndFileCreateAskBeforeReplacingAndNoKeepsEveryFile) {
  if (!Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; a file system without trash is not tested";
  Form1& f = Start();
  struct Command {
    const char* name;
    std::function<void()> run;
    const char* target;
    QByteArray written;
  };
  const Command commands[] = {
      {"Cp",
       [&] {
         f.Drive1.SetDrive("c:");
         f.Dir1.SetPath("c:\\work");
         f.File1.SetFileName("a.txt");
         ui.fileAnswers = {map.host("e/a.txt")};
         f.Command2_Click();
       },
       "e/a.txt", "alpha"},
      {"Sv",
       [&] {
         f.Text2.SetText("saved text");
         ui.fileAnswers = {map.host("e/a.txt")};
         f.Command16_Click();
       },
       "e/a.txt", "saved text"},
      {"ﾌｧｲﾙ作成",
       [&] {
         f.Drive1.SetDrive("e:");
         f.Dmfile_idm.action()->trigger();
       },
       "e/$temp.txt", " "},
  };
  for (const Command& c : commands) {
    map.box().write("e/a.txt", "old a");
    map.box().write("e/$temp.txt", "notes the user kept");
    const QStringList before = Tree("e");
    for (const int answer : {platform::kIdNo, platform::kIdYes}) {
      ui.boxes.clear();
      ui.answers = {answer};
      c.run();
      ExpectAsked();
      if (answer == platform::kIdNo) {
        EXPECT_EQ(Tree("e"), before) << c.name;
      } else {
        EXPECT_EQ(map.box().read(c.target), c.written) << c.name;
        EXPECT_EQ(Tree("e").size(), before.size()) << c.name << ": no temporary file left";
      }
    }
    EXPECT_TRUE(QDir(map.host("elsewhere")).isEmpty()) << c.name;
  }
}

}  // namespace
