/*
 * Loads bitmaps, icons and metafiles into a picture box and checks three things: the size the box
 * takes, the image it composes and what its widget paints. Positions and sizes are set in twips,
 * 15 to a pixel, while images are measured in pixels, so the tests convert between the two
 * throughout. The fixture gives each test a fresh box in a window that is not shown. Tests that
 * load a picture from the corpus begin with the skip macro. A counting paint device near the end
 * tells a copied image apart from shapes and text drawn one by one.
 */
#include "platform/controls/picture_box.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>
#include <climits>

#include "platform/core/base/error.h"
#include "support/sandbox.h"

namespace {

using platform::PictureBox;
using testing_support::CorpusPath;

const QColor kGrey(192, 192, 192);

class PictureBoxTest : public ::testing::Test {
 protected:
  // At 15 twips to the pixel this is 57 × 49 pixels, smaller than the 127 × 64 bitmap, so a box
  // that fits itself to the picture must change both sides.
  PictureBoxTest() { box.Move(100, 200, 855, 735); }

  // The window comes before the box because members are built in this order and destroyed in
  // reverse: the box takes the window's address and must go first.
  QWidget window;
  PictureBox box{&window};
};

TEST_F(PictureBoxTest, AutoSizeTakesThePicturesSizeInTwips) {
  SKIP_WITHOUT_CORPUS();
  box.SetAutoSize(true);
  box.LoadPicture(CorpusPath("bmp/good/pal8.bmp"));  // 127 × 64 pixels
  // The picture's pixels become twips: 127 × 15 = 1905 wide and 64 × 15 = 960 high. Left and Top
  // stay as the fixture set them, as fitting moves only the far edges.
  EXPECT_EQ(box.Width(), 127 * 15);
  EXPECT_EQ(box.Height(), 64 * 15);
  EXPECT_EQ(box.Left(), 100);
  EXPECT_EQ(box.Top(), 200);
  EXPECT_EQ(box.widget()->size(), QSize(127, 64));
}

TEST_F(PictureBoxTest, WithoutAutoSizeTheBoxKeepsItsSize) {
  SKIP_WITHOUT_CORPUS();
  box.LoadPicture(CorpusPath("bmp/good/pal8.bmp"));
  EXPECT_EQ(box.Width(), 855);
  EXPECT_EQ(box.Height(), 735);
  // The picture is already loaded here, so the setter itself has to fit the box, without waiting
  // for the next load.
  box.SetAutoSize(true);
  EXPECT_EQ(box.Width(), 127 * 15) << "switching it on fits at once";
}

TEST_F(PictureBoxTest, AFailedLoadKeepsThePictureItHad) {
  SKIP_WITHOUT_CORPUS();
  testing_support::Sandbox sandbox;
  box.SetAutoSize(true);
  box.LoadPicture(CorpusPath("bmp/good/pal8.bmp"));
  // The QImage keeps its own reference to the pixels, so it stays a valid yardstick even if a load
  // replaced the box's picture.
  const QImage before = box.Picture().image();
  const QString bad[] = {sandbox.write("bad.bmp", "BM not really"), sandbox.path("missing.bmp"),
                         CorpusPath("bmp/bad/badbitcount.bmp")};
  // Matched by index with the paths above: a file that merely starts like a bitmap, a path with no
  // file, and a corpus bitmap that must be refused.
  const int numbers[] = {platform::kErrInvalidPicture, platform::kErrFileNotFound,
                         platform::kErrInvalidPicture};
  for (int i = 0; i < 3; ++i) {
    try {
      box.LoadPicture(bad[i]);
      ADD_FAILURE() << "loaded " << bad[i].toStdString();
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.number(), numbers[i]);
    }
    // Checked after each failure, so a load that cleared the picture or resized the box before it
    // found the error would show up here.
    EXPECT_EQ(box.Picture().image(), before);
    EXPECT_EQ(box.Width(), 127 * 15);
  }
}

// The picture is drawn unscaled at the top left and cut at the edges; the
// rest of the box is its background. The widget paints what Image gives.
TEST_F(PictureBoxTest, DrawsThePictureUnscaledAtTheTopLeft) {
  SKIP_WITHOUT_CORPUS();
  box.LoadPicture(CorpusPath("bmp/good/rgb24.bmp"));  // 127 × 64
  // QImage counts images of different formats as unequal, so both sides of each comparison are
  // brought to RGB32.
  const QImage picture = box.Picture().image().convertToFormat(QImage::Format_RGB32);
  // One size is smaller than the picture and one larger. At 50 × 20 the shared area is the whole
  // box; at 200 × 100 it is the whole 127 × 64 picture, and pixel (150, 80) lies beyond it on the
  // background.
  for (const QSize size : {QSize(50, 20), QSize(200, 100)}) {
    box.Move(0, 0, size.width() * 15, size.height() * 15);
    const QImage image = box.Image();
    ASSERT_EQ(image.size(), size);
    const QRect shared = QRect(QPoint(0, 0), size).intersected(picture.rect());
    EXPECT_EQ(image.copy(shared), picture.copy(shared));
    if (size.width() > picture.width()) {
      EXPECT_EQ(image.pixelColor(150, 80), kGrey);
    }
    EXPECT_EQ(box.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32), image);
  }
}

TEST_F(PictureBoxTest, AnIconsTransparentPartsShowTheBoxsGrey) {
  SKIP_WITHOUT_CORPUS();
  box.SetAutoSize(true);
  box.LoadPicture(CorpusPath("ico/image-rs/bmp-32bpp-alpha.ico"));
  const QImage icon = box.Picture().image();
  const QImage image = box.Image();
  ASSERT_EQ(image.size(), QSize(32, 32));
  int transparent = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Pixels with some alpha are left out, as their colour would be a mix of icon and grey.
      if (qAlpha(icon.pixel(x, y)) != 0) continue;
      ++transparent;
      EXPECT_EQ(image.pixelColor(x, y), kGrey) << x << "," << y;
    }
  }
  // Without this the loop would pass on an icon that has no fully transparent pixel.
  EXPECT_GT(transparent, 0);
  EXPECT_EQ(box.Picture().ToImage(kGrey), image) << "the icon copied as the bitmap the box shows";
}

TEST_F(PictureBoxTest, AMetafileSizesTheBoxInItsOwnTwipsAndIsDrawnInIt) {
  SKIP_WITHOUT_CORPUS();
  box.SetAutoSize(true);
  box.LoadPicture(CorpusPath("wmf/pillow/drawing.wmf"));
  const platform::Metafile* metafile = box.Picture().metafile();
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(box.Width(), metafile->sizeTwips().width());
  EXPECT_EQ(box.Height(), metafile->sizeTwips().height());
  const QImage image = box.Image();
  EXPECT_EQ(image.size(), metafile->sizePixels());
  // One pixel that differs from the background is enough, and both loops stop at it.
  bool drawn = false;
  for (int y = 0; y < image.height() && !drawn; ++y)
    for (int x = 0; x < image.width() && !drawn; ++x) drawn = image.pixelColor(x, y) != kGrey;
  EXPECT_TRUE(drawn);
}

// A paint device that only counts what painters ask of it: images copied, and
// shapes and text drawn.
class CountingDevice : public QPaintDevice {
 public:
  // Returning true from begin lets a painter become active on the device. With AllFeatures
  // declared, the painter hands its calls over without emulating them. The base class turns
  // ellipses into paths and lines into paths or polygons, so those reach the counters too.
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++images; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
      ++images;
    }
    void drawRects(const QRectF*, int) override {}  // the background
    void drawPath(const QPainterPath&) override { ++drawn; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++drawn; }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++drawn; }
    int images = 0, drawn = 0;
  };
  explicit CountingDevice(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine; }
  // Mutable because paintEngine is const yet has to hand out a pointer through which the counters
  // change.
  mutable Engine engine;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      // Qt reads this as the ratio times a fixed scale, so that fractions fit in an int; the
      // unmultiplied scale stands for a ratio of 1.
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return size_.width() / 4;  // millimetres at 96 dpi, near enough
    }
  }

 private:
  QSize size_;
};

TEST_F(PictureBoxTest, AMetafileIsPlayedOnceAndEachPaintCopiesIt) {
  SKIP_WITHOUT_CORPUS();
  box.LoadPicture(CorpusPath("wmf/libwmf/p0000001.wmf"));  // shapes and text
  box.Move(0, 0, 400 * 15, 200 * 15);
  for (int paint = 0; paint < 2; ++paint) {
    // A new device for each paint starts both counters at zero, so the second paint is judged by
    // itself. Even the first may not send shapes to the device: the records have to be played into
    // an image beforehand, which is then copied once.
    CountingDevice device(QSize(400, 200));
    box.widget()->render(&device);
    EXPECT_EQ(device.engine.drawn, 0) << "paint " << paint << " played the records";
    EXPECT_EQ(device.engine.images, 1) << "paint " << paint;
  }
  const auto shown = [this] { return box.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  EXPECT_EQ(shown(), box.Image());
  // A new size, background or picture is drawn anew.
  box.Move(0, 0, 150 * 15, 60 * 15);
  // Compared after each change because an image kept from the earlier paint would still have the
  // old size, colour or picture.
  EXPECT_EQ(shown(), box.Image());
  box.Move(0, 0, 500 * 15, 300 * 15);
  box.SetBackColor(Qt::red);
  EXPECT_EQ(shown().pixelColor(450, 250), QColor(Qt::red));
  EXPECT_EQ(shown(), box.Image());
  box.LoadPicture(CorpusPath("wmf/pillow/drawing.wmf"));
  EXPECT_EQ(shown(), box.Image());
}

TEST_F(PictureBoxTest, HoldsOtherControls) {
  // The label belongs to the box's widget, which deletes it, so the test does not.
  auto* label = new QLabel(QStringLiteral("....+....1"), box.widget());
  label->move(0, 0);
  box.SetVisible(false);
  // isVisibleTo asks whether the label would show if the window did, so the window need not be
  // shown.
  EXPECT_FALSE(label->isVisibleTo(&window));
  box.SetVisible(true);
  EXPECT_TRUE(label->isVisibleTo(&window));
  EXPECT_EQ(box.Image().pixelColor(1, 1), kGrey) << "Image holds the picture, not the controls inside";
}

}  // namespace
