/*
 * Checks what the viewer shows for texts, pictures, sounds and files that cannot be read. Most
 * tests pass a file to run.Show and then look at ViewKind, which is 0 for text, 1 for a picture
 * and 2 for media, and at the panes and the media control. Text1 keeps its content while a picture
 * or a sound is in view, so several tests show a text first to have something that could wrongly
 * change. The sound tests start the whole program instead and depend on when the event loop runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/media/media_fixtures.h"
#include "platform/text/text_codec.h"
#include "support/program_session.h"

namespace {

using testing_support::CorpusPath;
using testing_support::ProgramFiles;
using testing_support::ProgramSession;

// Gives empty bytes when the file cannot be opened, which looks the same as an empty file. The
// tests that use it therefore call SKIP_WITHOUT_CORPUS first.
QByteArray Corpus(const char* relative) {
  QFile file(CorpusPath(QString::fromLatin1(relative)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// files must be declared before run, which is built from its members, and f and s after run, since
// they refer into it.
class Viewer : public ::testing::Test {
 protected:
  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  Form1& f = run.form;
  SettingsStore& s = run.settings;
};

TEST_F(Viewer, ShowsTheFirst32767BytesOfATextUpToItsFirstZeroByte) {
  // The first two cases sit on either side of the limit: 32767 bytes show whole, 32768 lose the
  // last one. The last case passes its length of 10 because the zero bytes would otherwise end the
  // string, and 7 characters remain. Its literal is split after \x7f since the E that follows
  // would be read as another hex digit.
  const std::pair<QByteArray, QString> cases[] = {
      {QByteArray(32767, 'a'), QString(32767, u'a')},
      {QByteArray(32768, 'b'), QString(32767, u'b')},
      {QByteArray(), QString()},
      {QByteArray("\x7f"
                  "ELF\x02\x01\x01\0\0\0",
                  10),
       QStringLiteral("\x7f"
                      "ELF\x02\x01\x01")},
  };
  int n = 0;
  for (const auto& [bytes, text] : cases) {
    // n has already moved on when the messages below print it, so a failure marked 1 belongs to
    // file0.exe.
    run.Show(files.box.write(QStringLiteral("file%1.exe").arg(n++), bytes));
    EXPECT_EQ(f.Text1.Text(), text) << n;
    EXPECT_EQ(s.ViewKind, 0);
    EXPECT_TRUE(f.Text1.Visible());
    EXPECT_FALSE(f.Picture1.Visible());
  }
  EXPECT_EQ(files.ui.boxes.size(), 0);
}

TEST_F(Viewer, AJapaneseTextShowsAsItsEncodingReadsAndIsRemembered) {
  SKIP_WITHOUT_CORPUS();
  const QByteArray euc = Corpus("text/chardet/EUC-JP/_ude_1.txt");
  run.Show(files.box.write("readme.txt", euc));
  // The comparison with DecodeText shows that pane and decoder agree; the fixed phrase on the next
  // line shows that the decoded text is really Japanese.
  EXPECT_EQ(f.Text1.Text(), platform::DecodeText(euc).text);
  EXPECT_TRUE(f.Text1.Text().contains(QStringLiteral("プロジェクトの概要")));
  EXPECT_EQ(f.ShownTextEncoding.name, "EUC-JP");
  run.Show(files.box.write("cp932.txt", Corpus("text/uchardet/shift_jis.txt")));
  EXPECT_EQ(f.ShownTextEncoding.name, "CP932");
}

TEST_F(Viewer, AnUnreadableTextLeavesThePaneEmptyWithoutAMessage) {
  // A readable text goes first, so an empty pane afterwards proves that the old content was
  // cleared and not merely never set.
  run.Show(files.box.write("first.txt", "first"));
  run.Show(files.box.path("gone.txt"));  // removed between listing and showing
  EXPECT_EQ(f.Text1.Text(), QString());
  EXPECT_EQ(s.ViewKind, 0);
  EXPECT_TRUE(f.Text1.Visible());
  run.Show(files.box.mkdir("folder.txt"));
  EXPECT_EQ(f.Text1.Text(), QString());
  run.Show(files.box.write("second.txt", "second"));
  // Set directly on the settings and followed by ShowFile, with second.txt in the pane beforehand
  // so that there is text to clear.
  s.CurrentFile = QStringLiteral("q:\\gone.txt");  // a drive that is not there
  f.ShowFile();
  EXPECT_EQ(f.Text1.Text(), QString());
  EXPECT_EQ(files.ui.boxes.size(), 0);
}

// A listed file that has become a FIFO is never opened (that would wait for
// a writer for good): it shows like an unreadable file of its kind.
TEST_F(Viewer, AFifoShowsLikeAnUnreadableFile) {
  run.Show(files.box.write("first.txt", "first"));
  for (const char* name :
       {"pipe.txt", "pipe.bmp", "pipe.wmf", "pipe.ico", "pipe.wav", "pipe.mid", "pipe.avi"}) {
    // The text pipe empties Text1, and the picture and media pipes after it must leave it empty. A
    // program that opened one of the pipes would hang here instead of failing.
    run.Show(files.box.fifo(QString::fromLatin1(name)));
    EXPECT_EQ(f.Text1.Text(), QString()) << name;
    EXPECT_EQ(f.MMControl1.Mode(), platform::MediaControl::kModeNotOpen) << name;
  }
  EXPECT_EQ(files.ui.boxes.size(), 0);
}

TEST_F(Viewer, PicturesShowInThePicturePaneAndABadOneKeepsThePictureBefore) {
  SKIP_WITHOUT_CORPUS();
  run.Show(files.box.write("text.txt", "some text"));
  // The upper-case extension has to be recognized as a picture too.
  run.Show(files.box.write("PHOTO.BMP", Corpus("bmp/good/pal8.bmp")));
  EXPECT_EQ(s.ViewKind, 1);
  EXPECT_TRUE(f.Picture1.Visible());
  EXPECT_FALSE(f.Text1.Visible());
  // The bitmap is 127 pixels wide, so 1905 twips. The same width after each bad file below shows
  // that the picture was kept.
  EXPECT_EQ(f.Picture1.Width(), 127 * 15);
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("some text")) << "a picture leaves Text1 alone";

  for (const char* bad : {"bmp/bad/badbitcount.bmp", "ico/pillow/hopper_unexpected.ico"}) {
    // fileName drops the corpus folders, so the copy lies directly in the test's box.
    run.Show(files.box.write(QFileInfo(QString::fromLatin1(bad)).fileName(), Corpus(bad)));
    EXPECT_EQ(s.ViewKind, 1) << bad;
    EXPECT_TRUE(f.Picture1.Visible()) << bad;
    EXPECT_EQ(f.Picture1.Width(), 127 * 15) << bad << " keeps the picture before";
  }
  run.Show(files.box.write("smile.ico", Corpus("ico/image-rs/smile.ico")));
  EXPECT_EQ(f.Picture1.Width(), 32 * 15);
  run.Show(files.box.write("drawing.wmf", Corpus("wmf/pillow/drawing.wmf")));
  EXPECT_EQ(f.Picture1.Picture().kind(), platform::Picture::Kind::Metafile);
  EXPECT_EQ(files.ui.boxes.size(), 0);
}

TEST_F(Viewer, NoFileSelectedEmptiesTheTextAndReturnsToOnePane) {
  run.Show(files.box.write("a.txt", "abc"));
  s.TextLayout = 2;
  // An empty CurrentName is what ShowFile takes as no selection; CurrentFile still holds the path
  // of a.txt. Layout 2 is set beforehand so that the return to 0 is visible.
  s.CurrentName.clear();
  f.ShowFile();
  EXPECT_EQ(f.Text1.Text(), QString());
  EXPECT_EQ(s.TextLayout, 0);
  EXPECT_TRUE(f.Text1.Visible());
  EXPECT_FALSE(f.Text2.Visible());
}

TEST_F(Viewer, AMediaFileKeepsTheTextInView) {
  SKIP_WITHOUT_CORPUS();
  run.Show(files.box.write("a.txt", "still here"));
  run.Show(CorpusPath("media/wav/small/wav.wav"));
  EXPECT_EQ(s.ViewKind, 2);
  EXPECT_TRUE(f.Text1.Visible());
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("still here"));
  // The sound may still be open at this point, so it is closed before the session is torn down.
  f.MMControl1.SetCommand(QStringLiteral("Close"));
}

// The program started in a folder whose first file is a sound.
class SoundFirst : public testing_support::ProgramUnderTest {
 protected:
  // a.wav sorts ahead of b.txt and so is selected at start. The working directory has to be set
  // here, before the test calls Start.
  SoundFirst() {
    map.box().write("c/start/a.wav", media_fixtures::ToneWav(3));
    map.box().write("c/start/b.txt", "b");
    QDir::setCurrent(map.host("c/start"));
  }
};

// "Open" waits for the preroll: Form_Load returns, and the window shows,
// before the sound opens; it opens and plays as soon as the events run.
TEST_F(SoundFirst, TheSoundStartsOnceTheWindowIsUp) {
  Form1& w = Start();
  EXPECT_EQ(settings->CurrentName, QStringLiteral("a.wav"));
  EXPECT_EQ(settings->ViewKind, 2);
  // Must be read before events are processed, since the sound opens during processEvents.
  EXPECT_EQ(w.MMControl1.Mode(), platform::MediaControl::kModeNotOpen);
  w.Form.Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.MMControl1.Mode(), platform::MediaControl::kModePlay);
  w.MMControl1.SetCommand(QStringLiteral("Close"));
}

// A file shown before then is the one in view: the sound never opens.
TEST_F(SoundFirst, AFileShownBeforeTheSoundOpensWins) {
  Form1& w = Start();
  w.File1.SetListIndex(1);  // raises Click
  // Runs whatever the start left queued. Without it the control would still be closed simply
  // because nothing had had a chance to open it.
  QCoreApplication::processEvents();
  EXPECT_EQ(settings->CurrentName, QStringLiteral("b.txt"));
  EXPECT_EQ(w.Text1.Text(), QStringLiteral("b"));
  EXPECT_EQ(w.MMControl1.Mode(), platform::MediaControl::kModeNotOpen);
}

// Ctrl+Y typed in Text2, for a CR LF and an LF text.
TEST_F(Viewer, CtrlYInTheSecondPaneCutsTheCaretsLine) {
  // Text2 is hidden in layout 0, so the layout is changed and applied before keys are sent to it.
  s.TextLayout = 1;
  f.ShowPanes();
  for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
    f.Text2.SetText("abc" + end + "def" + end + "ghi");
    // The caret lands after the d of def: offset 6 with CR LF and 5 with LF. Being inside the
    // line, it shows that the whole line is cut, with its line ending, and not just the part after
    // the caret.
    f.Text2.SetSelStart(4 + static_cast<int>(end.size()));
    QTest::keyClick(f.Text2.widget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "def" + end);
    EXPECT_EQ(f.Text2.Text(), "abc" + end + "ghi");
  }
  f.Text2.SetText(QString());
  // The old clipboard text makes the replacement visible: cutting in an empty pane overwrites it
  // with an empty string.
  QApplication::clipboard()->setText(QStringLiteral("old"));
  QTest::keyClick(f.Text2.widget(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString()) << "an empty pane cuts an empty text";
  EXPECT_EQ(f.Text2.Text(), QString());
  QTest::keyClicks(f.Text2.widget(), QStringLiteral("y"));
  EXPECT_EQ(f.Text2.Text(), QStringLiteral("y")) << "other keys type as usual";
}

}  // namespace
