/*
 * Builds small Windows metafiles in memory and checks what the platform's reader makes of them. A
 * test chains records onto a WmfBuilder, loads its bytes as a Metafile, and then reads its size or
 * draws it on a white image and samples pixels; the MetafileText tests call the text decoder and
 * the face mapping directly. Record words stand in file order, which for most calls here is the
 * last argument first: y before x, and bottom, right, top, left. Created objects are numbered by
 * slot, so a creating record added in the middle shifts the numbers that later kSelectObject
 * records must use. The tests that compare whole images draw the expected text with QPainter, and
 * depend on the named fonts being installed.
 */
#include "platform/metafile/metafile.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

#include "metafile_render.h"
#include "platform/metafile/wmf_records.h"
#include "platform/metafile/wmf_text.h"
#include "wmf_builder.h"

namespace {

using namespace platform::wmf;
using platform::Metafile;
using testing_support::WmfBuilder;

// The two words of a COLORREF.
constexpr int Rg(int r, int g) { return r | (g << 8); }

// A 100 x 100 logical-unit picture without a placeable header.
WmfBuilder Canvas() {
  // Origin and extent are given y first. With 100 x 100 units on the default 100 x 100 image, one
  // unit is one pixel, so the coordinates in records and in pixel checks can be compared directly.
  WmfBuilder b;
  b.Record(kSetWindowOrg, {0, 0}).Record(kSetWindowExt, {100, 100});
  return b;
}

// The size is the image the picture is stretched over, not the metafile's own size: at 200 x 200,
// unit 20 of a Canvas() lands on pixel 40.
QImage Render(const WmfBuilder& b, QSize size = {100, 100}) {
  return testing_support::RenderMetafile(b.bytes(), size);
}

// The words are style 0 (solid), red and green in one word, blue in the next, and the hatch. The
// record only creates the brush; the caller must select it by the slot it took, and gets the
// builder back to chain that.
WmfBuilder& SolidBrush(WmfBuilder& b, int r, int g, int bl) {
  return b.Record(kCreateBrushIndirect, {0, Rg(r, g), bl, 0});
}
// Style 5 is PS_NULL. Without it the default pen would outline shapes in black, and pixels near an
// edge would no longer show the fill alone.
WmfBuilder& NullPen(WmfBuilder& b) { return b.Record(kCreatePenIndirect, {5, 0, 0, 0, 0}); }

TEST(MetafileSize, FrameGivesTwips) {
  struct Case {
    const char* name;
    WmfBuilder file;
    QSize twips;
  };
  // The unit of a bare window extent depends on its area. Words {1023, 1025} are 1025 wide and
  // 1023 high, an area of 1048575, one below 1024 x 1024, so they count as pixels: 1025 * 15 =
  // 15375 twips. At 1024 x 1024 the units are twips already. A placeable frame is divided by its
  // units per inch instead: (1252 - 100) / 576 = 2 inches, or 2880 twips, and a negative height
  // counts by its magnitude.
  const Case cases[] = {
      {"placeable 2 x 1 inch in twips", WmfBuilder().Placeable(0, 0, 2880, 1440, 1440), {2880, 1440}},
      {"placeable 2 x 1 inch at 576 units", WmfBuilder().Placeable(100, 50, 1252, 626, 576), {2880, 1440}},
      {"placeable frame running upwards", WmfBuilder().Placeable(0, 0, 144, -72, 72), {2880, 1440}},
      {"window extent at 96 dpi", WmfBuilder().Record(kSetWindowExt, {96, 192}), {2880, 1440}},
      {"window extent just under 1024 x 1024 at 96 dpi",
       WmfBuilder().Record(kSetWindowExt, {1023, 1025}),
       {15375, 15345}},
      {"window extent of 1024 x 1024 in twips",
       WmfBuilder().Record(kSetWindowExt, {1024, 1024}),
       {1024, 1024}},
  };
  for (const Case& c : cases) {
    std::optional<Metafile> m = Metafile::Load(c.file.bytes());
    ASSERT_TRUE(m) << c.name;
    EXPECT_EQ(m->sizeTwips(), c.twips) << c.name;
    // A pixel at 96 dpi is 1440 / 96 = 15 twips. QSize division rounds to the nearest integer, so
    // 1024 twips give 68 pixels.
    EXPECT_EQ(m->sizePixels(), c.twips / 15) << c.name;
  }
}

TEST(MetafileSize, BytesAndImageForTheClipboard) {
  WmfBuilder b = WmfBuilder().Placeable(0, 0, 2880, 1440, 1440);
  // The window is 2880 wide and 1440 high, the same as the frame, so the rectangle, 1440 units
  // wide, covers just the left half.
  b.Record(kSetWindowExt, {1440, 2880});
  SolidBrush(b, 255, 0, 0).Record(kSelectObject, {0});
  NullPen(b).Record(kSelectObject, {1}).Record(kRectangle, {1440, 1440, 0, 0});
  std::optional<Metafile> m = Metafile::Load(b.bytes());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->bytes(), b.bytes());
  const QImage image = m->ToImage();
  // 2880 x 1440 twips at 15 to a pixel make 192 x 96. The red half ends at x = 96, between the two
  // pixels sampled.
  EXPECT_EQ(image.size(), QSize(192, 96));
  EXPECT_EQ(image.pixel(40, 40), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(150, 40), qRgb(255, 255, 255));
}

TEST(MetafileRender, RedRectangle) {
  WmfBuilder b = Canvas();
  SolidBrush(b, 255, 0, 0).Record(kSelectObject, {0});
  // The rectangle spans x 20 to 80 and y 10 to 90. Doubled, that is x 40 to 160 and y 20 to 180,
  // so (45, 25) lies just inside a corner while (35, 100) and (100, 185) lie just outside an edge.
  // Mixing up the order of the words would move at least one of them across.
  NullPen(b).Record(kSelectObject, {1}).Record(kRectangle, {90, 80, 10, 20});
  const QImage image = Render(b, {200, 200});  // stretched twice
  EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(45, 25), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(35, 100), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(100, 185), qRgb(255, 255, 255));
}

TEST(MetafileRender, WindowRunningUpwardsFlipsTheDrawing) {
  WmfBuilder b;
  // The origin is y = 100 and the height is -100, so y = 100 is the top of the image and y = 0 its
  // bottom. Pixel row 90 therefore shows y = 10, within the rectangle, and row 10 shows y = 90,
  // outside it.
  b.Record(kSetWindowOrg, {100, 0}).Record(kSetWindowExt, {-100, 100});
  SolidBrush(b, 0, 0, 255).Record(kSelectObject, {0});
  NullPen(b).Record(kSelectObject, {1}).Record(kRectangle, {30, 100, 0, 0});  // y 0..30: the bottom
  const QImage image = Render(b);
  EXPECT_EQ(image.pixel(50, 90), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(50, 10), qRgb(255, 255, 255));
}

TEST(MetafileRender, HatchedPolygonShowsTheBackgroundModeInItsGaps) {
  for (const bool opaque : {false, true}) {
    WmfBuilder b = Canvas();
    // Background mode 2 is opaque and 1 is transparent. The green background colour is set in both
    // passes, so in the transparent one it would show up if the mode were ignored.
    b.Record(kSetBkMode, {opaque ? 2 : 1}).Record(kSetBkColor, {Rg(0, 255), 0});
    b.Record(kCreateBrushIndirect, {2, Rg(0, 0), 255, 0});  // blue HS_HORIZONTAL
    b.Record(kSelectObject, {0});
    NullPen(b).Record(kSelectObject, {1});
    // The polygon's words are a point count and then the points in order, without the reversal of
    // the rectangle's words.
    b.Record(kPolygon, {4, 10, 10, 90, 10, 90, 90, 10, 90});
    const QImage image = Render(b);
    int blueRows = 0, gapRows = 0;
    for (int y = 20; y < 80; ++y) {
      // The first pixel stands for its whole row, which the inner loop proves to be of one colour.
      const QRgb first = image.pixel(20, y);
      for (int x = 20; x < 80; ++x)
        ASSERT_EQ(image.pixel(x, y), first) << "hatch lines run across, row " << y;
      blueRows += first == qRgb(0, 0, 255);
      gapRows += first == (opaque ? qRgb(0, 255, 0) : qRgb(255, 255, 255));
    }
    EXPECT_GT(blueRows, 3) << opaque;
    // Rows 20 to 79 are 60 rows. Since each is counted only on an exact match, a sum of 60 shows
    // that no third colour, such as a blend or the wrong background, occurs.
    EXPECT_EQ(blueRows + gapRows, 60) << opaque;
    EXPECT_EQ(image.pixel(5, 50), qRgb(255, 255, 255)) << "outside the polygon";
  }
}

TEST(MetafileRender, EveryRecordDrawsWithTheBackgroundModeInForce) {
  {
    // Transparent text over a shape drawn in opaque mode: only the shape's red
    // and the black text, never the green background colour behind the letters.
    WmfBuilder b = Canvas();
    b.Record(kSetBkColor, {Rg(0, 255), 0}).Record(kSetBkMode, {2});
    SolidBrush(b, 255, 0, 0).Record(kSelectObject, {0});
    NullPen(b).Record(kSelectObject, {1}).Record(kRectangle, {100, 100, 0, 0});
    // The mode changes only after the rectangle is recorded. A reader that applied one mode to the
    // whole picture, the first or the last, would treat one of the two records wrongly.
    b.Record(kSetBkMode, {1});
    b.Record(kCreateFontIndirect, {-40, 0, 0, 0, 700, 0, 0, 0, 0}, "Arial").Record(kSelectObject, {2});
    // Alignment 24 is TA_BASELINE, so y is the baseline of the letters. The byte array needs its
    // explicit length because the coordinates contain zero bytes.
    b.Record(kSetTextAlign, {24}).Record(kTextOut, {2}, QByteArray("HH\x3c\x00\x0a\x00", 6));  // y 60, x 10
    const QImage image = Render(b);
    int black = 0, other = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        // Smoothed letter edges blend red with black, which leaves green and blue at 0, so they do
        // not count here. Any green or white that shows through does.
        other += qGreen(p) != 0 || qBlue(p) != 0;
        black += p == qRgb(0, 0, 0);
      }
    EXPECT_EQ(other, 0) << "pixels neither red nor black";
    EXPECT_GT(black, 100) << "the text is drawn";
    EXPECT_EQ(image.pixel(30, 27), qRgb(255, 0, 0)) << "inside the text box, above the capitals";
  }
  {
    // A hatched region fill in the default opaque mode shows the background colour in its gaps.
    WmfBuilder b = Canvas();
    b.Record(kSetBkColor, {Rg(0, 255), 0});
    b.Record(kCreateBrushIndirect, {2, Rg(0, 0), 255, 0});  // blue HS_HORIZONTAL, slot 0
    // The region has one scan band. After the bounds 10, 10, 90, 90 come the number of x values
    // (2), the top and bottom (10, 90), the left and right (10, 90), and the number again.
    b.Record(kCreateRegion, {0, 6, 0, 0, 0, 1, 0, 10, 10, 90, 90, 2, 10, 90, 10, 90, 2});  // slot 1
    // The words are the region's slot and then the brush's. The record names its brush itself, so
    // nothing has to be selected first.
    b.Record(kFillRegion, {1, 0});
    const QImage image = Render(b);
    int blue = 0, green = 0;
    for (int y = 20; y < 80; ++y) {
      blue += image.pixel(50, y) == qRgb(0, 0, 255);
      green += image.pixel(50, y) == qRgb(0, 255, 0);
    }
    EXPECT_GT(blue, 3);
    EXPECT_EQ(blue + green, 60);
  }
}

TEST(MetafileRender, ClippedEllipse) {
  struct Case {
    quint16 clip;
    QRgb left, right;
  };
  const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
  for (const Case& c : {Case{kIntersectClipRect, red, white}, Case{kExcludeClipRect, white, red}}) {
    WmfBuilder b = Canvas();
    SolidBrush(b, 255, 0, 0).Record(kSelectObject, {0});
    NullPen(b).Record(kSelectObject, {1});
    // The clip rectangle is x 0 to 50 over the full height: intersecting keeps the left half of
    // the ellipse and excluding keeps the right half. The corner pixel (3, 3) is about 66 from the
    // centre, beyond the radius of 50.
    b.Record(c.clip, {100, 50, 0, 0}).Record(kEllipse, {100, 100, 0, 0});
    const QImage image = Render(b);
    EXPECT_EQ(image.pixel(25, 50), c.left);
    EXPECT_EQ(image.pixel(75, 50), c.right);
    EXPECT_EQ(image.pixel(3, 3), white) << "outside the ellipse";
  }
}

TEST(MetafileRender, RestoreDcBringsBackTheClipAndBrush) {
  WmfBuilder b = Canvas();
  SolidBrush(b, 255, 0, 0).Record(kSelectObject, {0});
  NullPen(b).Record(kSelectObject, {1});
  b.Record(kSaveDc, {}).Record(kIntersectClipRect, {10, 10, 0, 0});
  SolidBrush(b, 0, 0, 255).Record(kSelectObject, {2});
  // 0xFFFF is -1, the state saved last. The one pixel checks both parts of it: a clip left in
  // place would make (50, 50) white, and a brush left selected would make it blue.
  b.Record(kRestoreDc, {0xFFFF}).Record(kRectangle, {100, 100, 0, 0});
  const QImage image = Render(b);
  EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
}

TEST(MetafileRender, NewObjectTakesTheLowestFreeSlot) {
  WmfBuilder b = Canvas();
  NullPen(b).Record(kSelectObject, {0});  // slot 0
  SolidBrush(b, 255, 0, 0);               // slot 1
  SolidBrush(b, 0, 0, 255);               // slot 2
  b.Record(kDeleteObject, {1});
  SolidBrush(b, 0, 255, 0);  // slot 1 again, not 3
  // The fill colour tells which object slot 1 holds: green is the new brush, while red would mean
  // the deleted one was still there.
  b.Record(kSelectObject, {1}).Record(kRectangle, {100, 100, 0, 0});
  EXPECT_EQ(Render(b).pixel(50, 50), qRgb(0, 255, 0));
}

TEST(MetafileRender, XorLinesDrawTheirJointsOnceAndCancelWhereTheyCross) {
  WmfBuilder b = Canvas();
  // A solid pen of width 0 draws lines one pixel wide, which the checks of single pixels below
  // rely on.
  b.Record(kCreatePenIndirect, {0, 0, 0, Rg(255, 0), 0}).Record(kSelectObject, {0});
  b.Record(kSetRop2, {7});                                                          // R2_XORPEN
  b.Record(kMoveTo, {20, 10}).Record(kLineTo, {20, 40}).Record(kLineTo, {40, 40});  // a bend at (40, 20)
  b.Record(kMoveTo, {60, 10}).Record(kLineTo, {60, 90});                            // across
  b.Record(kMoveTo, {10, 50}).Record(kLineTo, {90, 50});                            // down, crossing it
  const QImage image = Render(b);
  const QRgb cyan = qRgb(0, 255, 255);
  EXPECT_EQ(image.pixel(30, 20), cyan) << "red XOR white";
  // Each line leaves out its end point, so the first stops before (40, 20) and the second begins
  // on it. Were both to draw that pixel, the second XOR would turn it back to white.
  EXPECT_EQ(image.pixel(40, 20), cyan) << "the joint is drawn once";
  EXPECT_EQ(image.pixel(50, 60), qRgb(255, 255, 255)) << "the crossing is drawn twice";
  EXPECT_EQ(image.pixel(90, 60), qRgb(255, 255, 255)) << "the last pixel is left out";
}

TEST(MetafileRender, FloodFillStopsAtTheBorderOrLeavesTheSurface) {
  struct Case {
    quint16 function;
    // An initializer_list does not own its values. They live as long as the array below only
    // because the cases are initialised in place; returning or storing a Case elsewhere would
    // leave the list dangling.
    std::initializer_list<int> params;  // mode, colour, y, x
  };
  const Case cases[] = {
      {kFloodFill, {Rg(0, 0), 0, 50, 50}},              // up to black
      {kExtFloodFill, {1, Rg(255, 255), 255, 50, 50}},  // over white
  };
  for (const Case& c : cases) {
    WmfBuilder b = Canvas();
    // The hollow brush keeps the rectangle's inside white, which the case that fills over white
    // needs. Red is selected only afterwards, so any red comes from the flood fill.
    b.Record(kCreateBrushIndirect, {1, 0, 0, 0}).Record(kSelectObject, {0});  // hollow
    b.Record(kCreatePenIndirect, {0, 0, 0, 0, 0}).Record(kSelectObject, {1});
    b.Record(kRectangle, {80, 80, 20, 20});
    SolidBrush(b, 255, 0, 0).Record(kSelectObject, {2});
    b.Record(c.function, c.params);
    const QImage image = Render(b);
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0)) << c.function;
    EXPECT_EQ(image.pixel(25, 75), qRgb(255, 0, 0)) << c.function;
    EXPECT_EQ(image.pixel(20, 50), qRgb(0, 0, 0)) << c.function;
    EXPECT_EQ(image.pixel(10, 50), qRgb(255, 255, 255)) << c.function;
  }
}

// A 2 x 2 bottom-up 24-bit DIB: bottom row red, green; top row blue, white.
QByteArray TwoByTwoDib() {
  // The header is zeroed and only the low bytes of its little-endian fields are set: header size
  // 40, width 2, height 2, one plane, 24 bits. A positive height means the bottom row comes first.
  QByteArray dib(40, '\0');
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 24;
  // Pixels are stored blue, green, red, and each row of 6 bytes is padded to a multiple of 4,
  // which gives the two zeros at the end of each row.
  const unsigned char rows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  dib.append(reinterpret_cast<const char*>(rows), sizeof rows);
  return dib;
}

TEST(MetafileRender, StretchDibitsStretchesTheSourceRectangle) {
  struct Case {
    int srcX, srcY, srcW, srcH;
    QRgb topLeft, bottomRight;
  };
  const Case cases[] = {
      {0, 0, 2, 2, qRgb(0, 0, 255), qRgb(0, 255, 0)},          // whole bitmap, top row first on screen
      {1, 1, 1, 1, qRgb(255, 255, 255), qRgb(255, 255, 255)},  // y counts from the bottom row
      {0, 0, 1, 1, qRgb(255, 0, 0), qRgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    WmfBuilder b = Canvas();
    // The first two words make up 0x00CC0020, the SRCCOPY operation. After the colour usage come
    // the source height, width, y and x, then the same four for the destination, which covers 10
    // to 90 both ways.
    b.Record(kStretchDib, {0x0020, 0x00CC, 0, c.srcH, c.srcW, c.srcY, c.srcX, 80, 80, 10, 10}, TwoByTwoDib());
    const QImage image = Render(b);
    EXPECT_EQ(image.pixel(15, 15), c.topLeft) << c.srcX << "," << c.srcY;
    EXPECT_EQ(image.pixel(85, 85), c.bottomRight) << c.srcX << "," << c.srcY;
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
  }
}

TEST(MetafileRender, BitBltWithLogicalSizesFillsItsDestination) {
  // 80 x 80 logical units from a 2 x 2 bitmap: the whole bitmap fills them.
  WmfBuilder b = Canvas();
  // This record has a single size, 80 x 80, and no separate source size. Taken as bitmap pixels,
  // it would reach far past the 2 x 2 source.
  b.Record(kDibBitBlt, {0x0020, 0x00CC, 0, 0, 80, 80, 10, 10}, TwoByTwoDib());
  const QImage image = Render(b);
  EXPECT_EQ(image.pixel(15, 15), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(85, 85), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(15, 85), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(95, 95), qRgb(255, 255, 255));
}

TEST(MetafileRender, ShiftJisTextDrawsInTheJapaneseFont) {
  const QByteArray face =
      QByteArray("\x82\x6c\x82\x72 \x96\xbe\x92\xa9", 9) + QByteArray(1, '\0');  // ＭＳ 明朝
  const QByteArray text("\x93\xfa\x96\x7b", 4);                                  // 日本
  WmfBuilder b = Canvas();
  // The character set is the high byte of the seventh word, so 0x8000 means 128, Shift-JIS. The
  // face name is itself in that encoding and has to be decoded before it can be mapped.
  b.Record(kCreateFontIndirect, {-40, 0, 0, 0, 400, 0, 0x8000, 0, 0}, face).Record(kSelectObject, {0});
  b.Record(kSetTextAlign, {24}).Record(kSetBkMode, {1});
  // The count is in bytes, not characters: 4 for two double-byte characters.
  b.Record(kTextOut, {4}, text + QByteArray("\x3c\x00\x0a\x00", 4));  // y 60, x 10
  const QImage drawn = Render(b);

  QImage expected(100, 100, QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter p(&expected);
  QFont font(QStringLiteral("IPAMincho"));
  font.setPixelSize(40);
  // The images must match pixel for pixel, so size, kerning and baseline here have to agree with
  // how the metafile's text is drawn.
  font.setKerning(false);
  p.setFont(font);
  p.drawText(QPointF(10, 60), QStringLiteral("日本"));
  p.end();
  EXPECT_EQ(drawn, expected);
}

// One character drawn at (10, 70) in a -40-unit font of the given face.
QImage RenderCharacter(const QByteArray& face, int charset, char byte) {
  WmfBuilder b = Canvas();
  b.Record(kCreateFontIndirect, {-40, 0, 0, 0, 400, 0, charset << 8, 0, 0}, face + QByteArray(1, '\0'));
  b.Record(kSelectObject, {0}).Record(kSetTextAlign, {24}).Record(kSetBkMode, {1});
  // A single character is padded to a whole word, hence the leading zero before y = 0x46 (70) and
  // x = 0x0A (10). The literal starts with a zero byte, so without its length it would be read as
  // empty.
  b.Record(kTextOut, {1}, QByteArray(1, byte) + QByteArray("\0\x46\x00\x0a\x00", 5));
  return Render(b);
}

QImage DrawCharacter(const QString& family, char32_t c) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font(family);
  font.setPixelSize(40);
  font.setKerning(false);
  p.setFont(font);
  // fromUcs4 takes characters above U+FFFF too, such as U+1F5FA in the Webdings case, which become
  // two UTF-16 units.
  p.drawText(QPointF(10, 70), QString::fromUcs4(&c, 1));
  return image;
}

// The longest run of ink down any one column.
int LongestVerticalStroke(const QImage& image) {
  int longest = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0, run = 0; y < image.height(); ++y) {
      // A light pixel ends the run, and the run starts at 0 in each column, so strokes in
      // neighbouring columns are not added together.
      run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

TEST(MetafileRender, SymbolFacesDrawTheirOwnCharacters) {
  struct Case {
    const char* face;
    int charset;
    char byte;
    char32_t character;
    const char* family;  // the installed font that draws it
  };
  const Case cases[] = {
      {"Symbol", 0, '\xB4', U'\u00D7', "Times New Roman"},  // x, whatever the charset says
      {"Symbol", 1, '\xE9', U'\u23A1', "Times New Roman"},  // a matrix bracket's upper corner
      {"Wingdings", 2, 'J', U'\u263A', "Symbola"},
      {"Wingdings", 0, '\xFC', U'\u2714', "Symbola"},
      {"Wingdings 2", 2, 'P', U'\u2713', "Symbola"},
      {"Wingdings 3", 2, 'p', U'\u25B2', "Symbola"},
      {"Webdings", 2, '\xFB', U'\U0001F5FA', "Symbola"},
      {"MT Extra", 2, '&', U'\u02D9', "Times New Roman"},  // the dot over a time derivative
  };
  for (const Case& c : cases) {
    const QImage drawn = RenderCharacter(c.face, c.charset, c.byte);
    EXPECT_EQ(drawn, DrawCharacter(QString::fromLatin1(c.family), c.character))
        << c.face << " " << int(c.byte);
  }
  // The bracket piece is one stroke from the top of the line to its bottom, unlike a letter.
  EXPECT_GE(LongestVerticalStroke(RenderCharacter("Symbol", 1, '\xE9')), 36);
  // The same byte in an ordinary face is a letter with short strokes. This shows that the limit of
  // 36 above, in a 40-unit font, cannot be met by falling back to the letter.
  EXPECT_LT(LongestVerticalStroke(RenderCharacter("Times New Roman", 0, '\xE9')), 20) << "e acute";
}

// The rightmost column with ink, or -1.
int RightmostInk(const QImage& image) {
  // The scan runs from the right edge inwards, so the first column with ink is the answer. Any
  // pixel that is not pure white counts, even the faint edge of a smoothed letter.
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
  return -1;
}

TEST(MetafileRender, TextSpacingRecordsWidenTheLine) {
  auto render = [](std::initializer_list<int> justification, int charExtra) {
    WmfBuilder b = Canvas();
    b.Record(kCreateFontIndirect, {-12, 0, 0, 0, 400, 0, 0, 0, 0}, "Arial").Record(kSelectObject, {0});
    b.Record(kSetBkMode, {1})
        .Record(kSetTextJustification, justification)
        .Record(kSetTextCharExtra, {charExtra});
    // Three characters and a padding byte come before y and x. The line has one blank, which takes
    // the whole justification extra.
    b.Record(kTextOut, {3}, QByteArray("i i\0\x14\0\x05\0", 8));  // y 20, x 5
    return RightmostInk(Render(b));
  };
  const int plain = render({0, 0}, 0);
  EXPECT_NEAR(render({1, 30}, 0), plain + 30, 1) << "30 units over the one blank";
  // The spacing after the third character moves no ink, so the right edge shifts by 2 * 10 and not
  // by 30.
  EXPECT_NEAR(render({0, 0}, 10), plain + 20, 1) << "10 units after each of the first two characters";
}

TEST(MetafileText, DecodesByCharsetAndKeepsBytesPerCharacter) {
  TextDecoder decoder;
  struct Case {
    QByteArray bytes;
    int charset;
    QString text;
    std::vector<int> bytesPerChar;
  };
  // The Shift-JIS case mixes widths: the kanji and the circled digit take two bytes each, while
  // the Latin letter and the half-width katakana take one.
  const Case cases[] = {
      {QByteArray("a\x93\xfa\xb1\x87\x40", 6), 128, QStringLiteral("a日ｱ①"), {1, 2, 1, 2}},
      {QByteArray("\xc4\xe3\xba\xc3", 4), 134, QStringLiteral("你好"), {2, 2}},
      {QByteArray("\xa4\xa4\xa4\xe5", 4), 136, QStringLiteral("中文"), {2, 2}},
      {QByteArray("\xe1\xe2", 2), 161, QStringLiteral("αβ"), {1, 1}},
      {QByteArray("\xb9\xe8", 2), 238, QStringLiteral("ąč"), {1, 1}},
      {QByteArray("\xe9", 1), 0, QStringLiteral("é"), {1}},
  };
  for (const Case& c : cases) {
    const std::vector<TextPiece> pieces = decoder.Decode(c.bytes, c.charset, SymbolFont::kNone);
    QString text;
    std::vector<int> counts;
    for (const TextPiece& p : pieces) {
      text += p.text;
      counts.push_back(p.byteCount);
    }
    EXPECT_EQ(text, c.text) << c.charset;
    EXPECT_EQ(counts, c.bytesPerChar) << c.charset;
  }
  struct SymbolCase {
    QByteArray bytes;
    int charset;
    SymbolFont font;
    QString text;
  };
  // The second literal is split because a hex escape runs on over following hex digits: unsplit,
  // the 8 and the 0 would be read as part of \xb4.
  const SymbolCase symbolCases[] = {
      {"ap\xe5", 2, SymbolFont::kSymbol, QStringLiteral("απ∑")},
      {"2\xb4"
       "80",
       0, SymbolFont::kSymbol, QStringLiteral("2×80")},                    // the ANSI charset does not matter
      {"\x81\x82", 128, SymbolFont::kWingdings, QStringLiteral("①②")},     // nor does a double-byte one
      {"\xe9\xf0", 1, SymbolFont::kSymbol, QString::fromUcs4(U"\u23A1")},  // F0 draws nothing
      {"&Kr", 2, SymbolFont::kMtExtra, QStringLiteral("˙…")},  // nor does a combining arrow accent
  };
  for (const SymbolCase& c : symbolCases) {
    const std::vector<TextPiece> pieces = decoder.Decode(c.bytes, c.charset, c.font);
    // Symbol faces give one piece for each byte, with empty text where nothing is drawn: E9 F0
    // yields two pieces but one character. The bytes 81 82 likewise stay two pieces under charset
    // 128, where an ordinary face could pair them.
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(c.bytes.size())) << c.bytes.toStdString();
    QString text;
    for (const TextPiece& p : pieces) text += p.text;
    EXPECT_EQ(text, c.text) << c.bytes.toStdString();
  }
}

TEST(MetafileText, FacesMapToInstalledFonts) {
  EXPECT_EQ(MapFaceName(QStringLiteral("標準明朝"), 128), "IPAMincho");
  EXPECT_EQ(MapFaceName(QStringLiteral("ＭＳ 明朝"), 128), "IPAMincho");
  EXPECT_EQ(MapFaceName(QStringLiteral("ＭＳ Ｐゴシック"), 128), "IPAPGothic");
  // The name alone decides here, as the charset is 0. The next line guards the opposite case: a
  // Latin face that merely contains the word Gothic must keep its name.
  EXPECT_EQ(MapFaceName(QStringLiteral("MS Gothic"), 0), "IPAGothic");
  EXPECT_EQ(MapFaceName(QStringLiteral("Century Gothic"), 0), "Century Gothic");
  EXPECT_EQ(MapFaceName(QStringLiteral("Arial"), 0), "Arial");
  EXPECT_EQ(MapFaceName(QStringLiteral("Symbol"), 2), "Times New Roman");
  // Face names are matched without regard to case.
  EXPECT_EQ(MapFaceName(QStringLiteral("wingdings 2"), 2), "Symbola");
}

}  // namespace
