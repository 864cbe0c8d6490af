// "Cp" (Command10) on the real clipboard: the text pane it copies from, the
// picture formats it puts, and what it leaves alone.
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

namespace {

using testing_support::CorpusPath;

QByteArray Corpus(const char* relative) {
  QFile file(CorpusPath(QString::fromLatin1(relative)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

// Puts text and a picture on the clipboard, as another program might have.
void FillClipboard() {
  auto* data = new QMimeData;
  data->setText(QStringLiteral("kept"));
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::blue);
  data->setImageData(image);
  Clipboard().setMimeData(data);
}

void ExpectClipboardAsFilled() {
  EXPECT_EQ(Clipboard().text(), QStringLiteral("kept"));
  EXPECT_EQ(Clipboard().image().size(), QSize(4, 3));
}

// The program started in c:\, whose one file is a bitmap that does not load,
// with the files to copy from in c:\doc.
class CopyTest : public testing_support::ProgramUnderTest {
 protected:
  CopyTest() {
    map.box().write("c/broken.bmp", "BM not a bitmap");
    map.box().write("c/doc/notes.txt", "first line\r\nsecond line\r\n");
    map.box().write("c/doc/pal8.bmp", Corpus("bmp/good/pal8.bmp"));
    map.box().write("c/doc/alpha.ico", Corpus("ico/image-rs/bmp-32bpp-alpha.ico"));
    map.box().write("c/doc/drawing.wmf", Corpus("wmf/pillow/drawing.wmf"));
    map.box().write("c/doc/song.wav", "RIFF not a sound");
    QDir::setCurrent(map.host("c"));
    Start();
    form->Form.Show();
    form->Form.widget()->activateWindow();
    if (!QTest::qWaitForWindowActive(form->Form.widget())) throw std::runtime_error("window not active");
  }

  // Selects a file of c:\doc in the file list, which shows it.
  void Select(const char* name) {
    form->Dir1.SetPath(QStringLiteral("c:\\doc"));
    form->File1.SetFileName(QString::fromLatin1(name));
    ASSERT_EQ(settings->CurrentName, QString::fromLatin1(name));
  }
  // A text file shown with the panes in the given arrangement.
  void ShowText(int16_t layout) {
    Select("notes.txt");
    settings->TextLayout = layout;
    form->UpdateEditButtons();
    form->ShowPanes();
    form->Text2.SetText(QStringLiteral("working text"));
  }
  // The user clicks into a pane, which takes the focus.
  void Focus(platform::TextBox& pane) {
    pane.SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.widget()->hasFocus(); }));
  }
  static void SelectText(platform::TextBox& pane, int start, int length) {
    pane.SetSelStart(start);
    pane.SetSelLength(length);
  }
  void PressCp() {
    ASSERT_TRUE(form->Command10.Enabled());
    QTest::mouseClick(form->Command10.widget(), Qt::LeftButton);
  }
};

TEST_F(CopyTest, TheSelectionOfThePaneUsedLastIsCopiedAndTheButtonLeavesThatRecord) {
  ShowText(1);
  EXPECT_EQ(form->ActiveTextPane, 0) << "at start";
  Focus(form->Text2);
  EXPECT_EQ(form->ActiveTextPane, 1);
  SelectText(form->Text2, 8, 4);
  SelectText(form->Text1, 0, 5);
  PressCp();
  EXPECT_TRUE(form->Command10.widget()->hasFocus()) << "the button took the focus";
  EXPECT_EQ(form->ActiveTextPane, 1);
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("text"));

  Focus(form->Text1);
  EXPECT_EQ(form->ActiveTextPane, 0);
  SelectText(form->Text1, 6, 6);  // across the line end, which counts two
  PressCp();
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("line\r\n"));
}

TEST_F(CopyTest, OnePaneShownIsTheSourceWhicheverPaneWasUsedLast) {
  struct Case {
    int16_t layout, active;
    const char* copied;
  } const cases[] = {{0, 1, "first"}, {0, 0, "first"}, {2, 0, "work"},
                     {2, 1, "work"},  {1, 0, "first"}, {1, 1, "work"}};
  for (const Case& c : cases) {
    ShowText(c.layout);
    form->ActiveTextPane = c.active;
    SelectText(form->Text1, 0, 5);
    SelectText(form->Text2, 0, 4);
    PressCp();
    EXPECT_EQ(platform::ClipboardGetText(), QString::fromLatin1(c.copied)) << c.layout << "," << c.active;
  }
}

TEST_F(CopyTest, NothingSelectedInTheSourcePaneLeavesTheClipboardAsItWas) {
  ShowText(1);
  SelectText(form->Text2, 0, 4);  // the other pane's selection does not count
  FillClipboard();
  PressCp();
  ExpectClipboardAsFilled();
}

TEST_F(CopyTest, ABitmapGoesAsItsPixels) {
  SKIP_WITHOUT_CORPUS();
  Select("pal8.bmp");
  FillClipboard();
  PressCp();
  const QImage file(map.host("c/doc/pal8.bmp"));
  ASSERT_FALSE(file.isNull());
  EXPECT_EQ(Clipboard().image().convertToFormat(QImage::Format_RGB32),
            file.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(platform::ClipboardGetText(), QString()) << "the picture took the text's place";
}

TEST_F(CopyTest, AnIconGoesAsTheBitmapThePaneShowsNeverAsAnIcon) {
  SKIP_WITHOUT_CORPUS();
  Select("alpha.ico");
  PressCp();
  const QImage icon = form->Picture1.Picture().image();
  QPoint clear(-1, -1);  // a fully transparent pixel of the icon
  for (int y = 0; y < icon.height() && clear.x() < 0; ++y)
    for (int x = 0; x < icon.width() && clear.x() < 0; ++x)
      if (qAlpha(icon.pixel(x, y)) == 0) clear = {x, y};
  ASSERT_GE(clear.x(), 0) << "the fixture has transparent parts";

  const QMimeData* data = Clipboard().mimeData();
  ASSERT_NE(data, nullptr);
  for (const char* iconType : {"image/x-icon", "image/vnd.microsoft.icon", "image/x-wmf"})
    EXPECT_FALSE(data->hasFormat(QString::fromLatin1(iconType))) << iconType;
  const QImage copied = Clipboard().image();
  EXPECT_FALSE(copied.hasAlphaChannel());
  EXPECT_EQ(copied.size(), icon.size());
  EXPECT_EQ(copied.pixel(clear), qRgb(192, 192, 192)) << "transparent parts in the pane's grey";
  EXPECT_EQ(copied, form->Picture1.Image());
}

TEST_F(CopyTest, AMetafileGoesAsItsFileBytesAndARendering) {
  SKIP_WITHOUT_CORPUS();
  Select("drawing.wmf");
  PressCp();
  const QMimeData* data = Clipboard().mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data(QStringLiteral("image/x-wmf")), Corpus("wmf/pillow/drawing.wmf"));
  const QImage rendering = Clipboard().image();
  EXPECT_EQ(rendering.size(), form->Picture1.Picture().sizePixels());
  EXPECT_NE(rendering.pixel(0, 0), rendering.pixel(rendering.width() / 2, rendering.height() / 2))
      << "something is drawn";
}

TEST_F(CopyTest, WhileAMediaFileOrNoPictureIsShownTheClipboardIsLeftAlone) {
  // The picture shown at start did not load, so the pane holds none.
  ASSERT_EQ(settings->CurrentName, QStringLiteral("broken.bmp"));
  ASSERT_EQ(settings->ViewKind, 1);
  ASSERT_TRUE(form->Picture1.Picture().isNull());
  FillClipboard();
  PressCp();
  ExpectClipboardAsFilled();

  ShowText(0);
  SelectText(form->Text1, 0, 5);  // still there behind the media
  Select("song.wav");
  ASSERT_EQ(settings->ViewKind, 2);
  PressCp();
  ExpectClipboardAsFilled();
  EXPECT_EQ(ui.boxes.size(), 0);
}

}  // namespace
