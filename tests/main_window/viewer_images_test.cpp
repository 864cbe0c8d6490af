// The viewer with the images of Qt's readers: every format shown, fitted and
// copied like a bitmap; large ones decoded on a worker thread; animations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include "platform/controls/program_style.h"
#include "support/image_fixtures.h"
#include "support/program_session.h"

namespace {

using namespace testing_support;

class ViewerImages : public ::testing::Test {
 protected:
  ViewerImages() { s.AutoImageSize = 1; }

  // The window fitted to a picture of w × h pixels, as far as the screen lets it.
  std::pair<int, int> FittedTo(QSize pixels) const {
    const int height = pixels.height() * 15 < s.RectS.Height ? s.RectS.Height : pixels.height() * 15 + 750;
    return {std::min(pixels.width() * 15 + 2300, f.Form.AvailableWidth()),
            std::min(height, f.Form.AvailableHeight())};
  }
  std::pair<int, int> WindowSize() const { return {f.Form.Width(), f.Form.Height()}; }
  QSize ClipboardImageSize() const { return QGuiApplication::clipboard()->image().size(); }

  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  Form1& f = run.form;
  SettingsStore& s = run.settings;
};

// Each format, stepped through after a text: shown in the picture pane (an SVG
// or PDF once drawn on the worker), the window fitted to it, "Cp" copies it as
// a picture; a broken file of each keeps the picture before.
TEST_F(ViewerImages, EveryFormatShowsFitsAndCopiesAndABrokenOneKeepsThePictureBefore) {
  const QImage image = HalvesImage(QSize(40, 20));
  const std::tuple<const char*, QByteArray, QSize> cases[] = {
      {"a.png", Encoded(image, "png"), {40, 20}},
      {"b.jpg", Encoded(image, "jpeg"), {40, 20}},
      {"c.gif", RedBlueGif(), {4, 2}},
      {"d.webp", Encoded(image, "webp"), {40, 20}},
      {"e.tiff", Encoded(image, "tiff"), {40, 20}},
      {"f.tga", TgaVersion1(image), {40, 20}},
      {"g.svg", HalvesSvg({40, 20}), {40, 20}},
      {"h.svgz", Gzipped(HalvesSvg({40, 20})), {40, 20}},
      {"i.pdf", HalvesPdf({72, 36}), {96, 48}},
  };
  run.Show(files.box.write("first.txt", "text"));
  for (const auto& [name, bytes, size] : cases) {
    run.Show(files.box.write(name, bytes));
    EXPECT_EQ(s.ViewKind, 1) << name;
    const int width = size.width() * 15;  // a structured binding cannot be captured (clang 14)
    QTRY_COMPARE(f.Picture1.Width(), width);
    EXPECT_EQ(f.Picture1.Height(), size.height() * 15) << name;
    EXPECT_TRUE(f.Picture1.Visible()) << name;
    EXPECT_FALSE(f.Text1.Visible()) << name;
    EXPECT_EQ(WindowSize(), FittedTo(size)) << name;
    f.Command10_Click();
    EXPECT_EQ(ClipboardImageSize(), size) << name;

    run.Show(files.box.write(QStringLiteral("broken-%1").arg(QLatin1String(name)), bytes.left(12)));
    QTest::qWait(50);  // a broken SVG or PDF fails on the worker
    EXPECT_FALSE(f.Picture1.Loading()) << name;
    EXPECT_EQ(f.Picture1.Width(), size.width() * 15) << name << ": the picture before stays";
    EXPECT_TRUE(f.Picture1.Visible()) << name;
  }
  EXPECT_EQ(files.ui.boxes.size(), 0) << "nothing is reported";
}

// A large picture keeps the panes as they were until it is decoded, then
// shows reduced to what a fitted window shows whole, and the window fits it;
// another file selected meanwhile wins, and the picture never comes in.
TEST_F(ViewerImages, ALargePictureShowsWhenDecodedAndAFileSelectedMeanwhileWins) {
  run.Show(files.box.write("small.png", Encoded(HalvesImage({30, 30}), "png")));
  const QString large = files.box.write("large.png", Encoded(HalvesImage({4000, 3000}), "png"));
  run.Show(large);
  EXPECT_EQ(s.ViewKind, 1);
  EXPECT_EQ(f.Picture1.Width(), 30 * 15) << "the picture before, until the new one is ready";
  QTRY_COMPARE(f.Picture1.Loading(), false);
  const QSize bound = f.PictureBound() / 15;
  const QSize shown = QSize(4000, 3000).scaled(bound, Qt::KeepAspectRatio);
  EXPECT_EQ(f.Picture1.Width(), shown.width() * 15);
  EXPECT_EQ(f.Picture1.Height(), shown.height() * 15);
  EXPECT_EQ(WindowSize(), FittedTo(shown));

  run.Show(files.box.write("small.png", Encoded(HalvesImage({30, 30}), "png")));
  run.Show(files.box.write("other.png", Encoded(HalvesImage({3000, 3000}), "png")));  // not decoded before
  run.Show(files.box.write("next.txt", "the text wins"));
  QTest::qWait(300);
  EXPECT_EQ(s.ViewKind, 0);
  EXPECT_TRUE(f.Text1.Visible());
  EXPECT_FALSE(f.Picture1.Visible());
  EXPECT_EQ(f.Picture1.Width(), 30 * 15) << "the large picture was dropped";
}

// An animated GIF plays in the pane and stops when another file is shown.
TEST_F(ViewerImages, AnAnimatedGifPlaysAndStopsForTheNextFile) {
  const QString gif = files.box.write("anim.gif", RedBlueGif());
  run.Show(gif);
  EXPECT_TRUE(f.Picture1.Playing());
  run.Show(files.box.write("next.txt", "text"));
  EXPECT_FALSE(f.Picture1.Playing());
  run.Show(gif);
  EXPECT_TRUE(f.Picture1.Playing());
  run.Show(files.box.write("still.png", Encoded(HalvesImage({8, 8}), "png")));
  EXPECT_FALSE(f.Picture1.Playing());
}

bool ImagePluginMapped(const char* name = "imageformats/") {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Starting on a text loads no image plugin; the first JPEG loads its own
// (and those Qt's plugin loader tries before it).
// (With the program's style, as it runs: Qt's own styles read their icons
// through every plugin.)
TEST(ViewerPlugins, ImagePluginsLoadOnlyWithTheFirstSuchPicture) {
  QApplication::setStyle(new platform::ProgramStyle);
  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  const Form1& f = run.form;
  run.Show(files.box.write("first.txt", "text"));
  EXPECT_FALSE(ImagePluginMapped());
  // Made by ImageMagick: Qt's own image writer would load every plugin.
  QProcess convert;
  convert.start(QStringLiteral("/usr/bin/convert"), {"-size", "40x20", "xc:red", "jpeg:-"});
  if (!convert.waitForFinished() || convert.exitCode() != 0)
    GTEST_SKIP() << "no /usr/bin/convert to make a JPEG";
  run.Show(files.box.write("b.jpg", convert.readAllStandardOutput()));
  EXPECT_EQ(f.Picture1.Width(), 40 * 15);
  EXPECT_TRUE(ImagePluginMapped("libqjpeg"));
}

}  // namespace
