// The text tools "Sw", "Nw", "Ac", "Ct", "Pt", and the menu items "CBｺﾋﾟｰ" and
// "ﾌｧｲﾙ作成", on real widgets and the real clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include "platform/ui/clipboard.h"
#include "support/program_session.h"
#include "support/scoped_env.h"

namespace {

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

// The assertion makes sure that setImage left no earlier text behind, as the tests using this
// helper depend on a clipboard without text.
void PutPictureOnly() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  Clipboard().setImage(image);
  ASSERT_FALSE(Clipboard().mimeData()->hasText());
}

// The program started in c:\doc, whose first file is a text with CR LF lines.
class TextTools : public testing_support::ProgramUnderTest {
 protected:
  // The files have to exist and the working directory has to be set before Start(), which shows
  // that directory. a.txt sorts before b.bmp, so it is the file selected at first.
  TextTools() {
    map.box().write("c/doc/a.txt", "alpha beta\r\ngamma\r\n");
    map.box().write("c/doc/b.bmp", "BM not a bitmap");
    map.box().mkdir("c/empty");
    map.box().mkdir("e/none");
    QDir::setCurrent(map.host("c/doc"));
    Start();
    form->Form.Show();
  }
  // Clicks through the widget, so that the button's own state and handler take part. The assertion
  // ends only this helper, not the test that called it.
  void Press(platform::CommandButton& button) {
    ASSERT_TRUE(button.Enabled());
    QTest::mouseClick(button.widget(), Qt::LeftButton);
  }
  // "Sw" until the panes are in the arrangement.
  void Arrange(int16_t layout) {
    while (settings->TextLayout != layout) Press(form->Command11);
  }
  // A length of 0 leaves just the caret at start, which the cut and paste tests use for "nothing
  // selected".
  void SelectInText2(int start, int length) {
    form->Text2.SetSelStart(start);
    form->Text2.SetSelLength(length);
  }
  // Members are initialized before the constructor body runs, so XDG_DATA_HOME already points into
  // the drive map when Start() is called. Trashed files then land in data/Trash there and not in
  // the trash of whoever runs the test.
  testing_support::ScopedEnv trash_{"XDG_DATA_HOME", QFile::encodeName(map.host("data"))};
};

TEST_F(TextTools, SwGoesRoundTheThreeArrangementsAndIsDisabledWithAPictureShown) {
  ASSERT_EQ(settings->CurrentName, QStringLiteral("a.txt"));
  // The rows stand in click order from layout 0, which is 1, 2 and back to 0, so each row builds
  // on the click before it.
  struct Step {
    int16_t layout;
    bool text1, text2, secondPaneTools;
  } const steps[] = {{1, true, true, true}, {2, false, true, true}, {0, true, false, false}};
  for (const Step& s : steps) {
    Press(form->Command11);
    EXPECT_EQ(settings->TextLayout, s.layout);
    EXPECT_EQ(form->Text1.Visible(), s.text1) << s.layout;
    EXPECT_EQ(form->Text2.Visible(), s.text2) << s.layout;
    for (platform::CommandButton* b :
         {&form->Command12, &form->Command13, &form->Command14, &form->Command15, &form->Command16})
      EXPECT_EQ(b->Enabled(), s.secondPaneTools) << s.layout;
  }
  Arrange(2);
  // The content of b.bmp is no bitmap, yet ViewKind becomes 1: the kind does not depend on the
  // picture loading.
  form->File1.SetFileName(QStringLiteral("b.bmp"));
  EXPECT_EQ(settings->ViewKind, 1);
  EXPECT_FALSE(form->Command11.Enabled());
  EXPECT_TRUE(form->Command10.Enabled());
}

TEST_F(TextTools, NwEmptiesAndAcReplacesTheSecondPaneWithTheWholeFirst) {
  Arrange(1);
  // Text that is there beforehand shows that Command13 replaces the content of Text2 and does not
  // append to it.
  form->Text2.SetText(QStringLiteral("old"));
  Press(form->Command13);
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("alpha beta\r\ngamma\r\n"));
  Press(form->Command12);
  EXPECT_EQ(form->Text2.Text(), QString());
}

TEST_F(TextTools, CtCutsTheSelectionAndWithNothingSelectedEmptiesTheClipboardText) {
  Arrange(1);
  Press(form->Command13);
  SelectInText2(6, 6);  // "beta" and the line end, which counts two
  Press(form->Command14);
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("beta\r\n"));
  // Positions 0 to 5, "alpha ", stay and 6 to 11 go, so "gamma" moves up behind the blank.
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("alpha gamma\r\n"));

  // Known text goes in first, since an empty clipboard after the click would otherwise prove
  // nothing.
  Clipboard().setText(QStringLiteral("kept?"));
  SelectInText2(3, 0);
  Press(form->Command14);
  EXPECT_EQ(Clipboard().text(), QString());
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("alpha gamma\r\n"));
}

TEST_F(TextTools, PtReplacesTheSelectionWithTheClipboardTextOrWithNothing) {
  Arrange(2);
  form->Text2.SetText(QStringLiteral("one two"));
  Clipboard().setText(QStringLiteral("三"));
  SelectInText2(4, 3);
  Press(form->Command15);
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("one 三"));
  SelectInText2(0, 0);
  Press(form->Command15);
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("三one 三")) << "inserted at the caret";

  PutPictureOnly();
  // The pane now holds "三one 三", so start 1 and length 3 cover exactly "one"; the blank after it
  // stays.
  SelectInText2(1, 3);
  Press(form->Command15);
  EXPECT_EQ(form->Text2.Text(), QStringLiteral("三 三")) << "a picture only: the selection goes";
  EXPECT_EQ(Clipboard().image().size(), QSize(4, 3)) << "and the clipboard keeps it";
}

TEST_F(TextTools, CbCopyPutsTheDosPathAloneOrTheFolderAndABackslash) {
  // Without a file the path ends in one backslash: "c:\empty" gains it, while the root "e:\" has
  // its own and must not get a second.
  struct Case {
    const char* dir;
    const char* file;  // nullptr: the list is empty
    const char* path;
  } const cases[] = {{"c:\\doc", "a.txt", "c:\\doc\\a.txt"},
                     {"c:\\empty", nullptr, "c:\\empty\\"},
                     {"e:\\", nullptr, "e:\\"}};  // e: holds only a folder
  for (const Case& c : cases) {
    // The picture is put back in each round, so that its absence afterwards is the work of this
    // round's copy.
    PutPictureOnly();
    // left(2) turns "c:\doc" into "c:". The drive goes first because choosing a drive also brings
    // up a directory of its own, which SetPath then replaces.
    form->Drive1.SetDrive(QString::fromLatin1(c.dir).left(2));
    form->Dir1.SetPath(QString::fromLatin1(c.dir));
    if (c.file) form->File1.SetFileName(QString::fromLatin1(c.file));
    QTest::qWait(0);
    form->CBCopy_idm.action()->trigger();
    EXPECT_EQ(platform::ClipboardGetText(), QString::fromLatin1(c.path)) << c.dir;
    const QMimeData* data = Clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasImage()) << "the clipboard was emptied first";
    EXPECT_FALSE(data->hasUrls());
  }
}

TEST_F(TextTools, FileCreateTwiceLeavesOneTempFileWithOneBlankAndShowsTheList) {
  form->Dir1.SetPath(QStringLiteral("c:\\empty"));
  ASSERT_EQ(form->File1.ListCount(), 0);
  form->Dmfile_idm.action()->trigger();
  form->Dmfile_idm.action()->trigger();
  // QDir::Hidden widens the listing, so a leftover under a hidden name would be noticed too.
  EXPECT_EQ(QDir(map.host("c/empty")).entryList(QDir::Files | QDir::Hidden), QStringList{"$temp.txt"});
  EXPECT_EQ(map.box().read("c/empty/$temp.txt"), QByteArray(" "));
  EXPECT_EQ(settings->CurrentFile, QStringLiteral("c:\\empty\\$temp.txt")) << "selected and shown";
  EXPECT_EQ(form->Text1.Text(), QStringLiteral(" "));
  EXPECT_FALSE(QDir(map.host("data/Trash/files")).exists()) << "a blank replaced by a blank loses nothing";
  EXPECT_EQ(ui.boxes.size(), 0);
}

TEST_F(TextTools, FileCreateOverAnotherTempFileTrashesItAndAFailureSaysSo) {
  // Any content other than the single blank will do here; it is what makes the old file worth
  // keeping in the trash.
  map.box().write("c/doc/$temp.txt", "notes the user kept");
  form->Dmfile_idm.action()->trigger();
  EXPECT_EQ(map.box().read("c/doc/$temp.txt"), QByteArray(" "));
  EXPECT_EQ(map.box().read("data/Trash/files/$temp.txt"), QByteArray("notes the user kept"));

  // The folder has gone behind the program's back.
  form->Dir1.SetPath(QStringLiteral("c:\\empty"));
  ASSERT_TRUE(QDir(map.host("c/empty")).removeRecursively());
  form->Dmfile_idm.action()->trigger();
  // One box in all, so the earlier creation, which replaced a file, raised none.
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].text, QStringLiteral("ファイルを作成できません"));
  EXPECT_EQ(ui.boxes[0].title, QStringLiteral("エラー"));
  EXPECT_EQ(ui.boxes[0].flags, 48);
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
