// End to end: a folder with a picture of each format and a broken file of
// each, stepped through with the Down key in the built program on Xvfb. Each
// shows at the viewing area's left edge and fits the window; each broken file
// keeps the picture before; an animated GIF plays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include "platform/core/twips.h"
#include "platform/ui/fonts.h"
#include "support/image_fixtures.h"
#include "support/program_session.h"
#include "support/x_program.h"

namespace {

using namespace testing_support;

TEST(EndToEndPictures, EachFormatShowsAndFitsAndABrokenOneKeepsThePictureBefore) {
  QApplication::setFont(platform::UiFont());
  VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  ProgramFiles files;
  QPoint client;     // the client area's corner in the window, from the same form laid out here
  QPoint firstFile;  // the file list's first entry
  {
    ProgramSession run(files);
    client = run.form.Form.client()->mapTo(run.form.Form.widget(), QPoint(0, 0));
    firstFile = run.form.File1.widget()->mapTo(run.form.Form.widget(), QPoint(12, 6));
  }
  // Listed in this order: a picture, then a broken file of its format. Each
  // picture has a width of its own, so the window's fitting tells them apart.
  struct Case {
    const char* extension;
    int width;
  };
  // (Multiples of 4: the PDF's page is 3/4 of them in points.)
  const Case cases[] = {{"png", 200}, {"jpg", 212}, {"webp", 220}, {"tif", 232},
                        {"tga", 240}, {"svg", 252}, {"svgz", 260}, {"pdf", 272}};
  int n = 0;
  for (const Case& c : cases) {
    const QSize size(c.width, 100);
    const QString ext = QString::fromLatin1(c.extension);
    QByteArray bytes;
    if (ext == QLatin1String("svg") || ext == QLatin1String("svgz"))
      bytes = ext == QLatin1String("svg") ? HalvesSvg(size) : Gzipped(HalvesSvg(size));
    else if (ext == QLatin1String("pdf"))
      bytes = HalvesPdf(QSizeF(size) * 0.75);  // points at 96 dpi
    else if (ext == QLatin1String("tga"))
      bytes = TgaVersion1(HalvesImage(size));
    else
      bytes = Encoded(HalvesImage(size), ext == QLatin1String("jpg") ? "jpeg" : c.extension);
    files.box.write(QStringLiteral("%1a.%2").arg(n).arg(ext), bytes);
    files.box.write(QStringLiteral("%1b-broken.%2").arg(n).arg(ext), bytes.left(20));
    ++n;
  }
  files.box.write(QStringLiteral("9-anim.gif"), RedBlueGif());
  files.writeIni("[View]\nMode=1\n[Pattern]\nMode=1\n");  // fitted; every file listed

  Program program(display, files);
  ASSERT_TRUE(program.shown());
  program.click(firstFile);  // the file list takes the keys
  const int left = client.x() + platform::TwipsToPixels(2150);
  const int row = client.y() + 50;
  const auto fitted = [](int width) {
    return Geometry{66, 82, platform::TwipsToPixels(width * 15 + 2300), platform::TwipsToPixels(4110)};
  };
  const QString shotFile =
      QDir(QStringLiteral(QUORVIN_ARTIFACTS)).filePath(QStringLiteral("e2e-pictures.png"));
  const auto expectHalves = [&](int width, const std::string& what) {
    const QImage shot = program.screenshot(shotFile);
    const QColor l = shot.pixelColor(left + 20, row);
    const QColor r = shot.pixelColor(left + width - 20, row);
    EXPECT_TRUE(l.red() > 200 && l.blue() < 60) << what << " left " << l.name().toStdString();
    EXPECT_TRUE(r.blue() > 200 && r.red() < 60) << what << " right " << r.name().toStdString();
  };
  for (const Case& c : cases) {
    const std::string what = c.extension;
    if (&c != &cases[0]) program.keys({QStringLiteral("Down")});
    EXPECT_EQ(program.awaitGeometry(fitted(c.width)), fitted(c.width)) << what;
    expectHalves(c.width, what);
    program.keys({QStringLiteral("Down")});  // the broken file of the format
    QTest::qWait(300);
    EXPECT_EQ(program.geometry(), fitted(c.width)) << what << ": the broken file keeps the picture before";
    expectHalves(c.width, what + " (broken)");
  }
  program.keys({QStringLiteral("Down")});
  EXPECT_EQ(program.awaitGeometry(fitted(4)), fitted(4)) << "the GIF";
  bool red = false;
  bool blue = false;
  for (int i = 0; i < 40 && !(red && blue); ++i) {
    // Its last column: the button column covers the first ones (it reaches 2175 twips).
    const QColor c = program.screenshot(shotFile).pixelColor(left + 3, client.y() + 1);
    red = red || c == QColor(Qt::red);
    blue = blue || c == QColor(Qt::blue);
    QTest::qWait(25);
  }
  EXPECT_TRUE(red && blue) << "the animation shows both its frames";
  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
