#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPainter>

#include "platform/metafile/metafile.h"
#include "support/sandbox.h"

// Every metafile of the shared corpus loads and draws something. They are drawn
// on grey, so that white shapes show; the smallest file draws nothing.

namespace {

using platform::Metafile;

QByteArray ReadCorpus(const QString& relative) {
  QFile f(testing_support::CorpusPath(relative));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
  return f.readAll();
}

constexpr QRgb kGrey = 0xFF808080;

int DrawnPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != kGrey;
  return n;
}

TEST(MetafileCorpus, EveryFileLoadsAndDraws) {
  SKIP_WITHOUT_CORPUS();
  QDirIterator it(testing_support::CorpusPath(QStringLiteral("wmf")), {QStringLiteral("*.wmf")}, QDir::Files,
                  QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    const std::string name = path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    std::optional<Metafile> m = Metafile::Load(f.readAll());
    ASSERT_TRUE(m) << name;
    EXPECT_GT(m->sizeTwips().width(), 0) << name;
    // Fitted into 160 x 160 like a thumbnail.
    const QSize size = m->sizePixels().scaled(160, 160, Qt::KeepAspectRatio).expandedTo({8, 8});
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter painter(&image);
    m->Render(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    const bool empty = path.endsWith(QLatin1String("small/WindowsMetafile.wmf"));
    EXPECT_EQ(DrawnPixels(image) > 0, !empty) << name;
    ++files;
  }
  EXPECT_EQ(files, 38);
}

TEST(MetafileCorpus, KnownSizes) {
  SKIP_WITHOUT_CORPUS();
  struct Case {
    const char* file;
    QSize twips;
  };
  const Case cases[] = {
      {"wmf/libwmf/fulltest.wmf", {15840, 12240}},              // 27940 x 21590 at 2540 a inch: US letter
      {"wmf/batik/negApmText1.wmf", {9860, 8800}},              // frame running upwards
      {"wmf/poi/testException2.doc-2.wmf", {6645, 2730}},       // no placeable header: window at 96 dpi
      {"wmf/batik/batik-rendering-nothing2.wmf", {1140, 780}},  // 76 x 52 at 96 dpi
      {"wmf/libwmf/p0000001.wmf", {4800, 1792}},  // window of 4800 x 1792 and more than 1024 x 1024: twips
      {"wmf/libwmf/p0000016.wmf", {8192, 608}},
      {"wmf/poi/61338.wmf", {1530, 1005}},  // cut inside its last records
  };
  for (const Case& c : cases) {
    std::optional<Metafile> m = Metafile::Load(ReadCorpus(QString::fromLatin1(c.file)));
    ASSERT_TRUE(m) << c.file;
    EXPECT_EQ(m->sizeTwips(), c.twips) << c.file;
  }
}

// A corpus file drawn at its own size on white.
QImage DrawCorpus(const char* file) {
  std::optional<Metafile> m = Metafile::Load(ReadCorpus(QString::fromLatin1(file)));
  EXPECT_TRUE(m) << file;
  return m ? m->ToImage() : QImage();
}

// Pixels inside `area` for which `test` holds.
template <typename Test>
int CountPixels(const QImage& image, const QRect& area, Test test) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.valid(x, y) && test(image.pixel(x, y));
  return n;
}

TEST(MetafileCorpus, TransparentTextShowsTheShapesUnderIt) {
  SKIP_WITHOUT_CORPUS();
  struct Case {
    const char* file;
    QRect area;
    QRgb box;  // the colour a box behind the text would have
    int most;
  };
  const Case cases[] = {
      {"wmf/libwmf/Eg.wmf", {0, 0, 600, 220}, qRgb(255, 255, 255), 0},      // "Pixie" on its gradient
      {"wmf/libwmf/cell.wmf", {10, 60, 30, 600}, qRgb(0, 0, 0), 200},       // axis numbers, not black bars
      {"wmf/poi/60677.wmf", {362, 187, 190, 35}, qRgb(192, 192, 192), 20},  // "4月センター発足" on white
  };
  for (const Case& c : cases)
    EXPECT_LE(CountPixels(DrawCorpus(c.file), c.area, [&c](QRgb p) { return p == c.box; }), c.most) << c.file;
}

TEST(MetafileCorpus, WingdingsTablesShowTheirSymbols) {
  SKIP_WITHOUT_CORPUS();
  // The negative circled digits of Wingdings (row 9) and Wingdings 2 (row 7) are
  // dark discs where Latin letters would be thin strokes.
  const QImage image = DrawCorpus("wmf/wmf2svg/symbol-font-tables.wmf");
  auto dark = [](QRgb p) { return qGray(p) < 128; };
  EXPECT_GE(CountPixels(image, QRect(318, 157, 72, 12), dark), 250) << "Wingdings 0x90-0x95";
  EXPECT_GE(CountPixels(image, QRect(95, 373, 140, 11), dark), 500) << "Wingdings 2 0x75-0x7E";
}

}  // namespace
