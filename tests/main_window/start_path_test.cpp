#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/core/files/host_name.h"
#include "support/program_session.h"

namespace {

// The program started in c:\doc of a drive map (c:, d: without its medium,
// e:), then sent to the place its command line names.
class StartPath : public testing_support::ProgramUnderTest {
 protected:
  StartPath() {
    for (const char* file : {"c/doc/readme.txt", "c/doc/notes.doc", "c/doc/sub/b.txt", "e/x/photo.bmp",
                             "outside/o.txt", "outside/in/p.txt"})
      map.box().write(file, "x");
    QDir::setCurrent(map.host("c/doc"));
  }
  struct Place {
    QString drive, dir, name;
    bool operator==(const Place&) const = default;
  };
  Place Shown() const { return {form->Drive1.Drive().left(2), form->Dir1.Path(), settings->CurrentName}; }
};

TEST_F(StartPath, AFileIsSelectedAndShownInItsFolderAndAFolderOpened) {
  struct Case {
    const char* path;  // below the sandbox
    Place shown;
  } const cases[] = {
      {"e/x/photo.bmp", {"e:", "e:\\x", "photo.bmp"}},
      {"c/doc/sub", {"c:", "c:\\doc\\sub", "b.txt"}},
      {"c/doc/sub/../readme.txt", {"c:", "c:\\doc", "readme.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Form1& f = Start();
    f.OpenStartPath(map.host(QString::fromUtf8(c.path)));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(ui.boxes.isEmpty());
  }
  EXPECT_EQ(settings->CurrentFile, "c:\\doc\\readme.txt");
  EXPECT_EQ(settings->ViewKind, 0) << "shown as text";
}

// A place named in other bytes than UTF-8 ("quorvin caf\xE9" from a shell),
// relative to a working directory named so too.
TEST_F(StartPath, APlaceNamedInOtherBytesIsReachedByThem) {
  const QByteArray folder = QFile::encodeName(map.host("c/doc")) + "/caf\xE9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  const int fd = ::open((folder + "/r\xE9sum\xE9.txt").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  Form1& f = Start();
  ASSERT_EQ(::chdir(folder.constData()), 0);
  f.OpenStartPath(platform::HostPathText("r\xE9sum\xE9.txt"));
  const QString e = QStringLiteral("\uFFFD");
  EXPECT_EQ(Shown(), (Place{"c:", "c:\\doc\\caf" + e + "E9", "r" + e + "E9sum" + e + "E9.txt"}));
  EXPECT_TRUE(ui.boxes.isEmpty());
}

// A file the filter leaves out is listed with "ﾌｲﾙﾀなし" switched on.
TEST_F(StartPath, AFileTheFilterLeavesOutIsListedWithTheFilterOff) {
  Form1& f = Start();
  ASSERT_FALSE(f.Nonfil_idm.Checked());
  f.OpenStartPath(map.host("c/doc/notes.doc"));
  EXPECT_TRUE(f.Nonfil_idm.Checked());
  EXPECT_EQ(Shown(), (Place{"c:", "c:\\doc", "notes.doc"}));
}

// Outside every drive: a drive of its own for the run, the first free letter
// (f: here), which is not written to the drive map.
TEST_F(StartPath, APlaceOutsideEveryDriveGetsADriveOfItsOwn) {
  Form1& f = Start();
  f.OpenStartPath(map.host("outside/o.txt"));
  EXPECT_EQ(Shown(), (Place{"f:", "f:\\", "o.txt"}));
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(map.windowsDir() + "/dosdevices/f:"));
  MappedDrives().Refresh();
  EXPECT_TRUE(MappedDrives().IsMapped("f:")) << "kept for the run";
  f.Dir1.SetPath("f:\\in");
  EXPECT_EQ(settings->CurrentName, "p.txt");

  map.Link("f:", "e");  // the user maps the letter by hand: the map's from then on
  MappedDrives().Refresh();
  EXPECT_EQ(MappedDrives().Root("f:"), map.host("e"));
}

// Nothing there: one message, and the lists stay where the start put them.
TEST_F(StartPath, APlaceThatDoesNotExistIsReportedAndTheStartStays) {
  Form1& f = Start();
  const Place start = Shown();
  f.OpenStartPath(map.host("c/doc/gone.txt"));
  EXPECT_EQ(Shown(), start);
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].title, "エラー");
  EXPECT_TRUE(ui.boxes[0].text.startsWith("指定された場所を開けません"));
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
