/*
 * Writes small metafiles record by record and checks the pixels they leave on a white canvas. An
 * object is created under an index and then selected. State such as the raster operation, the clip
 * or the brush origin comes before the shape it should affect, since records play in file order.
 * Colours are chosen so that one pixel tells which operation ran, how often it ran or which part
 * of a bitmap landed there. One test also plays its file onto a pixmap and compares the two ways
 * of drawing.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>
#include <vector>

#include "emf_builder.h"
#include "emf_render_support.h"
#include "platform/metafile/emf_records.h"

// Raster operations and the GDI records that draw by pixels, patterns and
// gradients.

namespace {

using testing_support::EmfBuilder;
using namespace testing_support::emf_render;

constexpr quint32 kXorPen = 7, kNot = 6;
// Red XOR white: 0xFF0000 ^ 0xFFFFFF = 0x00FFFF.
const QRgb kCyan = qRgb(0, 255, 255);

// Creates the pen under the index and selects it, then returns the builder so that calls chain.
// Width 0 is GDI's one-pixel pen.
EmfBuilder& RedPen(EmfBuilder& b, quint32 index, quint32 style = 0, quint32 width = 0) {
  b.Record(kCreatePen, {index, style, width, 0, EmfBuilder::Rgb(255, 0, 0)});
  return b.Record(kSelectObject, {index});
}

// XOR undoes itself, so the colour counts the draws: cyan means once, white means never or twice.
TEST(EmfRasterOps, XorLinesCancelWhereTheyCrossAndLeaveOutTheirLastPixel) {
  EmfBuilder b = Canvas();
  RedPen(b, 1).Record(kSetRop2, {kXorPen});
  b.Record(kMoveToEx, {10, 50}).Record(kLineTo, {90, 50});                            // across
  b.Record(kMoveToEx, {50, 10}).Record(kLineTo, {50, 90});                            // down, crossing it
  // The first segment leaves out its end (40, 20) and the second starts there. If a line drew both
  // of its ends, the bend would be drawn twice and turn white again.
  b.Record(kMoveToEx, {10, 20}).Record(kLineTo, {40, 20}).Record(kLineTo, {40, 40});  // a bend
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(30, 50), kCyan) << "red XOR white";
  EXPECT_EQ(image.pixel(50, 30), kCyan);
  EXPECT_EQ(image.pixel(50, 50), kWhite) << "the crossing is drawn twice";
  EXPECT_EQ(image.pixel(89, 50), kCyan);
  EXPECT_EQ(image.pixel(90, 50), kWhite) << "the end pixel is left out";
  EXPECT_EQ(image.pixel(40, 20), kCyan) << "the bend is drawn once";
  EXPECT_EQ(image.pixel(40, 39), kCyan);
}

TEST(EmfRasterOps, ShapesCombineWholePixelsWithWhatIsThere) {
  struct Case {
    const char* name;
    quint32 rop2;
    int times;
    QRgb inside;
  };
  // Over white, NOT gives black whatever the pen is, and MASKPEN ands red with white, which leaves
  // red.
  const Case cases[] = {
      {"XOR once", kXorPen, 1, kCyan},
      {"XOR twice gives back the white", kXorPen, 2, kWhite},
      {"NOT inverts", kNot, 1, qRgb(0, 0, 0)},
      {"MASKPEN keeps the pen's bits", 9, 1, kRed},
  };
  for (const Case& c : cases) {
    EmfBuilder b = Canvas();
    SolidBrush(b, 1, kRed);
    RedPen(b, 2, 0, 3).Record(kSetRop2, {c.rop2});  // a wide pen, drawn through the fill's path
    for (int i = 0; i < c.times; ++i) b.Record(kRectangle, {20, 20, 80, 80});
    const QImage image = Render(b.bytes());
    EXPECT_EQ(image.pixel(50, 50), c.inside) << c.name;
    EXPECT_EQ(image.pixel(5, 5), kWhite) << c.name;
  }
}

TEST(EmfRasterOps, OurPixelsAgreeWithQtsRasterOpsOnOtherDevices) {
  // A pixmap is not an image: there Qt's composition modes draw the same codes.
  const QRgb under = qRgb(0xAA, 0x55, 0x00), pen = qRgb(0x33, 0x66, 0xCC);
  // The codes 1 to 16 are all the ways to combine a pen bit with a bit underneath. In the red
  // channel 0xAA against 0x33 holds all four pairs of bits, so two different codes cannot give the
  // same colour.
  for (quint32 rop2 = 1; rop2 <= 16; ++rop2) {
    EmfBuilder b = Canvas();
    SolidBrush(b, 1, under).Record(kRectangle, {0, 0, 100, 100});
    // The operation is set after the first rectangle, so the ground colour is laid down plainly.
    SolidBrush(b, 2, pen).Record(kSetRop2, {rop2}).Record(kRectangle, {20, 20, 80, 80});
    const QByteArray bytes = b.bytes();
    QPixmap pixmap(100, 100);
    pixmap.fill(Qt::white);
    {
      // The painter ends with this block, before the pixmap is read back.
      QPainter painter(&pixmap);
      platform::Metafile::Load(bytes)->Render(painter, QRectF(0, 0, 100, 100));
    }
    EXPECT_EQ(Render(bytes).pixel(50, 50), pixmap.toImage().pixel(50, 50)) << "R2 code " << rop2;
  }
}

TEST(EmfRasterOps, XorDrawsInsideTheClipOnly) {
  EmfBuilder b = Canvas();
  RedPen(b, 1).Record(kSetRop2, {kXorPen});
  b.Record(kIntersectClipRect, {0, 0, 50, 100});
  b.Record(kExcludeClipRect, {20, 40, 30, 60});  // the clip is no longer a rectangle
  // The line crosses four stretches: x below 20 is inside the clip, 20 to 29 is cut out, 30 to 49
  // is inside again, and from 50 on it is outside.
  b.Record(kMoveToEx, {5, 50}).Record(kLineTo, {95, 50});
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(10, 50), kCyan);
  EXPECT_EQ(image.pixel(25, 50), kWhite) << "excluded";
  EXPECT_EQ(image.pixel(45, 50), kCyan);
  EXPECT_EQ(image.pixel(60, 50), kWhite) << "outside";
}

// Pixels of a row, from x0 to x1 - 1, that the line darkened.
int Darkened(const QImage& image, int y, int x0, int x1) {
  int n = 0;
  // The limit of 200 also counts a pixel that a black line covers only in part: half covered over
  // white is about 127.
  for (int x = x0; x < x1; ++x) n += qGreen(image.pixel(x, y)) < 200;
  return n;
}

constexpr quint32 kPsGeometric = 0x10000, kBsDibPatternPt = 6;

TEST(EmfPens, StyledAndPatternPensDrawTheirDashesAndPattern) {
  struct Case {
    const char* name;
    quint32 style, width, brushStyle;
    std::vector<qint64> entries;
    int least, most;  // darkened pixels of the 80 the line crosses
  };
  // The line crosses 80 pixels, so 4 on and 4 off should darken about 40, and 6 on and 2 off about
  // 60. The ranges leave room for where the pattern starts and for soft edges. Flat ends matter in
  // the last case: round or square ends reach half the width, 1 pixel, past each dash and would
  // close the gaps of 2.
  const Case cases[] = {
      {"solid", 0, 1, 0, {}, 80, 80},
      {"PS_ALTERNATE", 8, 1, 0, {}, 30, 50},
      {"PS_USERSTYLE 4 on, 4 off", 7, 1, 0, {4, 4}, 30, 50},
      {"PS_USERSTYLE 6 on, 2 off, geometric, flat ends", kPsGeometric | 0x200 | 7, 2, 0, {6, 2}, 55, 65},
  };
  for (const Case& c : cases) {
    EmfBuilder b = Canvas();
    // The pen's index, four zeros for the offsets and sizes of a bitmap it does not have, then the
    // pen itself. The count of dash entries and the entries follow.
    std::initializer_list<qint64> head = {1, 0, 0, 0, 0, c.style, c.width, c.brushStyle, 0, 0};
    std::vector<qint64> values(head);
    values.push_back(static_cast<qint64>(c.entries.size()));
    values.insert(values.end(), c.entries.begin(), c.entries.end());
    // The number of values differs from case to case, so they are packed by hand for Raw; Record
    // takes only a fixed list.
    QByteArray params;
    for (qint64 v : values)
      for (int i = 0; i < 4; ++i) params += static_cast<char>((v >> (8 * i)) & 0xFF);
    b.Raw(kExtCreatePen, params).Record(kSelectObject, {1});
    b.Record(kMoveToEx, {10, 50}).Record(kLineTo, {90, 50});
    const int n = Darkened(Render(b.bytes()), 50, 10, 90);
    EXPECT_GE(n, c.least) << c.name;
    EXPECT_LE(n, c.most) << c.name;
  }
  // A pattern pen draws its bitmap, not its colour.
  EmfBuilder b = Canvas();
  const QByteArray dib = Dib(2, 2, {qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(0, 0, 255)});
  // Offsets count from the start of the record: 8 bytes of type and size and 11 values of 4 bytes
  // put the bitmap header at 52, and its 40 bytes put the pixels at 92. The pen's own colour is
  // red, so blue can only come from the bitmap.
  b.Record(
      kExtCreatePen,
      {1, 52, 40, 92, dib.size() - 40, kPsGeometric, 10, kBsDibPatternPt, EmfBuilder::Rgb(255, 0, 0), 0, 0},
      dib);
  b.Record(kSelectObject, {1}).Record(kMoveToEx, {10, 50}).Record(kLineTo, {90, 50});
  EXPECT_EQ(Render(b.bytes()).pixel(50, 50), qRgb(0, 0, 255));
}

TEST(EmfFills, FloodFillGradientTrianglesAndTheBrushOrigin) {
  {  // ExtFloodFill over the white inside the frame (FLOODFILLSURFACE)
    EmfBuilder b = Canvas();
    b.Record(kSelectObject, {kStock | 7}).Record(kSelectObject, {kStock | 5});  // black pen, hollow brush
    b.Record(kRectangle, {20, 20, 80, 80});
    // The fill spreads from (50, 50) over white pixels and stops at the black frame, so it reaches
    // (25, 75) but not (10, 50).
    SolidBrush(b, 1, kRed).Record(kExtFloodFill, {50, 50, EmfBuilder::Rgb(255, 255, 255), 1});
    const QImage image = Render(b.bytes());
    EXPECT_EQ(image.pixel(50, 50), kRed);
    EXPECT_EQ(image.pixel(25, 75), kRed);
    EXPECT_EQ(image.pixel(10, 50), kWhite);
  }
  {  // a triangle mixes its corners' colours
    EmfBuilder b = Canvas();
    b.Record(kGradientFill, {0,   0,   100,    100,    3,      1, 2,  //
                             0,   0,   0xFF00, 0,      0,             // red
                             100, 0,   0,      0xFF00, 0,             // green
                             0,   100, 0,      0,      0xFF00,        // blue
                             0,   1,   2});
    const QImage image = Render(b.bytes());
    EXPECT_GT(qRed(image.pixel(3, 3)), 220);
    EXPECT_GT(qGreen(image.pixel(90, 3)), 180);
    EXPECT_GT(qBlue(image.pixel(3, 90)), 180);
    // Near the triangle's centre each corner weighs about a third, 255 / 3 = 85, so each channel
    // must pass 60.
    const QRgb middle = image.pixel(33, 33);
    EXPECT_TRUE(qRed(middle) > 60 && qGreen(middle) > 60 && qBlue(middle) > 60) << std::hex << middle;
  }
  {  // SetBrushOrgEx moves a pattern brush's tiles
    // The tile is two pixels wide, red then blue. Column 10 is even and shows red; with the origin
    // at 1 it is the tile's second column and shows blue.
    for (const int origin : {0, 1}) {
      EmfBuilder b = Canvas();
      const QByteArray dib = Dib(2, 1, {kRed, qRgb(0, 0, 255)});
      b.Record(kSetBrushOrgEx, {origin, 0});
      // Six values after the 8 bytes of type and size put the bitmap header at 32 and the pixels
      // at 72.
      b.Record(kCreateDibPatternBrushPt, {1, 0, 32, 40, 72, dib.size() - 40}, dib).Record(kSelectObject, {1});
      b.Record(kRectangle, {0, 0, 100, 100});
      EXPECT_EQ(Render(b.bytes()).pixel(10, 50), origin == 0 ? kRed : qRgb(0, 0, 255)) << origin;
    }
  }
}

TEST(EmfClip, TheMetaRegionHoldsEveryLaterClip) {
  EmfBuilder b = Canvas();
  // SetMetaRgn moves the current clip into the meta region, which later clip records can narrow
  // but not widen.
  b.Record(kIntersectClipRect, {0, 0, 50, 100}).Record(kSetMetaRgn, {});
  b.Record(kExtSelectClipRgn, {0, 5});  // back to no clip: still within the meta region
  SolidBrush(b, 1, kRed).Record(kRectangle, {0, 0, 100, 100});
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(25, 50), kRed);
  EXPECT_EQ(image.pixel(75, 50), kWhite);
}

TEST(EmfBitmaps, PlgBltMapsTheSourceOntoItsParallelogram) {
  struct Case {
    const char* name;
    std::initializer_list<qint64> corners;  // upper left, upper right, lower left
    QRgb at20;
  };
  const QRgb kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);
  // The pixel (20, 20) lies in the quarter next to (10, 10), so it shows whichever source corner
  // the case maps there: upper left, upper right or lower left.
  const Case cases[] = {
      {"upright", {10, 10, 90, 10, 10, 90}, kRed},
      {"mirrored", {90, 10, 10, 10, 90, 90}, kGreen},
      {"upside down", {10, 90, 90, 90, 10, 10}, kBlue},
  };
  const QByteArray dib = Dib(2, 2, {kRed, kGreen, kBlue, kWhite});
  for (const Case& c : cases) {
    EmfBuilder b = Canvas();
    std::vector<qint64> v{0, 0, 100, 100};
    v.insert(v.end(), c.corners.begin(), c.corners.end());
    for (qint64 x : {0, 0, 2, 2}) v.push_back(x);
    for (quint32 f : {EmfBuilder::Float(1), 0u, 0u, EmfBuilder::Float(1), 0u, 0u}) v.push_back(f);
    // The record holds 33 values, the seven for the mask included: 8 + 33 * 4 = 140 is the bitmap
    // header's offset, and 40 more bytes give 180 for the pixels.
    for (qint64 x : {qint64{0}, qint64{0}, qint64{140}, qint64{40}, qint64{180}, dib.size() - qint64{40}})
      v.push_back(x);
    for (int i = 0; i < 7; ++i) v.push_back(0);  // no mask
    QByteArray params;
    for (qint64 x : v)
      for (int i = 0; i < 4; ++i) params += static_cast<char>((x >> (8 * i)) & 0xFF);
    b.Raw(kPlgBlt, params + dib);
    EXPECT_EQ(Render(b.bytes()).pixel(20, 20), c.at20) << c.name;
  }
}

TEST(EmfPaths, TextInsideAPathAddsItsGlyphOutlines) {
  // A heavy "I" 60 pixels high from x = 20 on the baseline y = 80: filled
  // through the path in red, and not drawn in the text colour (black).
  for (const bool fill : {false, true}) {
    EmfBuilder b = Canvas();
    QByteArray face = Utf16(QStringLiteral("DejaVu Sans"));
    // The face name is a fixed field of 32 UTF-16 units, so it is filled up to 64 bytes with
    // zeros.
    face.resize(64, '\0');
    b.Record(kExtCreateFontIndirectW, {1, -80, 0, 0, 0, 900, 0, 0}, face).Record(kSelectObject, {1});
    b.Record(kSetTextAlign, {24}).Record(kSetBkMode, {1});
    SolidBrush(b, 2, kRed).Record(kBeginPath, {});
    // The text starts after 17 values: 8 + 17 * 4 = 76.
    b.Record(kExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 20, 80, 1, 76, 0, 0, 0, 0, 0, 0},
             Utf16(QStringLiteral("I")));
    b.Record(kEndPath, {});
    if (fill) b.Record(kFillPath, {0, 0, 100, 100});
    const QImage image = Render(b.bytes());
    int red = 0, dark = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        // Pure red has a red channel of 255 and is not counted as dark, so the two counts tell the
        // filled path from text drawn in black.
        red += image.pixel(x, y) == kRed;
        dark += qRed(image.pixel(x, y)) < 100;
      }
    EXPECT_EQ(dark, 0) << "the text itself is not drawn";
    if (fill)
      EXPECT_GT(red, 300) << "the glyph fills";
    else
      EXPECT_EQ(red, 0);
  }
}

}  // namespace
