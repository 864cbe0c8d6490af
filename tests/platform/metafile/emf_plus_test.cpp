/*
 * Builds streams of EMF+ records, packs them into comment records of an enhanced metafile and
 * checks pixels of the 100 x 100 picture they render to. Objects such as brushes, pens, paths,
 * images and fonts are first stored under a number, and later records draw or clip with them by
 * that number. EmfPlusBuilder gathers the records until AddTo moves them into the EmfBuilder as
 * one comment, so plain EMF records can stand between two comments. The tests cover which part of
 * a file is drawn, how object data is read and the limits on nested pictures.
 */
#include <gtest/gtest.h>

#include <QRawFont>
#include <functional>

#include "emf_builder.h"
#include "emf_plus_builder.h"
#include "metafile_render.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile.h"

namespace {

using testing_support::EmfBuilder;
using testing_support::EmfPlusBuilder;
using F = EmfBuilder;

// In a kObject record the low byte of the flags is the object's number and the next byte its kind:
// 0x0501 is image 1, 0x0402 is region 2. The top bit marks an object written in parts.
constexpr quint16 kObject = 0x4008, kDrawLines = 0x400D, kDrawImage = 0x401A, kDrawString = 0x401C,
                  kDrawDriverString = 0x4036, kFillRects = 0x400A, kFillRegion = 0x4013, kFillPath = 0x4014,
                  kFillClosedCurve = 0x4016, kGetDc = 0x4004, kSetClipRegion = 0x4034;
// With this flag a record's first value is a colour; without it, the number of a brush object.
constexpr quint16 kColor = 0x8000;
// Red sits in the third byte here, while EmfBuilder::Rgb puts it in the lowest, so the two kinds
// of colour cannot be exchanged.
constexpr quint32 kBlueArgb = 0xFF0000FF, kRedArgb = 0xFFFF0000, kGreenArgb = 0xFF00FF00;
// The value that starts the data of each object, also of one held inside another, such as a pen's
// brush.
constexpr quint32 kVersion = 0xDBC01002;
const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0),
           kWhite = qRgb(255, 255, 255);

// 100 x 100 device pixels drawn one to one; EMF+ world units are those pixels.
QImage Render(const QByteArray& bytes) { return testing_support::RenderMetafile(bytes, QSize(100, 100)); }

EmfPlusBuilder& FillRect(EmfPlusBuilder& p, quint32 argb, float x, float y, float w, float h) {
  return p.Record(kFillRects, kColor, {argb, 1, F::Float(x), F::Float(y), F::Float(w), F::Float(h)});
}

// GDI records: a red rectangle, drawn with a null pen.
void GdiRect(EmfBuilder& b, int l, int t, int r, int bottom) {
  // The brush takes index 1 on each call, so a second call in the same file replaces it.
  b.Record(platform::emf::kCreateBrushIndirect, {1, 0, F::Rgb(255, 0, 0), 0});
  b.Record(platform::emf::kSelectObject, {1});
  b.Record(platform::emf::kSelectObject, {0x80000008});
  b.Record(platform::emf::kRectangle, {l, t, r, bottom});
}

TEST(EmfPlus, DrawsOnePartOfAFileNeverBoth) {
  // The EMF+ part fills the left half blue; the EMF part (where there is one)
  // the same half red.
  struct Case {
    const char* name;
    bool dual;
    std::function<void(EmfPlusBuilder&)> more;  // EMF+ records after the fill
    bool emfPart;
    QRgb expected;
  };
  // A hint leaves the EMF+ part in charge. A drawing record that is not known, or an object that
  // does not read, makes the whole EMF+ part give way to the EMF part, even though its blue fill
  // came first. Without an EMF part the EMF+ records that can be drawn still are.
  const Case cases[] = {
      {"dual", true, [](EmfPlusBuilder&) {}, true, kBlue},
      {"EMF+ only", false, [](EmfPlusBuilder&) {}, false, kBlue},
      {"a rendering hint", true, [](EmfPlusBuilder& p) { p.Record(0x401E, 9, {}); }, true, kBlue},
      {"an unknown drawing record", true, [](EmfPlusBuilder& p) { p.Record(0x4037, 0, {1}); }, true, kRed},
      {"a bitmap that does not read", true,
       [](EmfPlusBuilder& p) {
         // A bitmap 0 pixels wide and high, with no pixel data.
         p.Record(kObject, 0x0501, {0xDBC01002, 1, 0, 0, 0, 0x0026200A, 0});
       },
       true, kRed},
      {"a bad object and no EMF part to fall back on", true,
       [](EmfPlusBuilder& p) {
         p.Record(kObject, 0x0501, {0xDBC01002, 1, 0, 0, 0, 0x0026200A, 0});
       },
       false, kBlue},
  };
  for (const Case& c : cases) {
    EmfBuilder b;
    EmfPlusBuilder p;
    p.Header(c.dual);
    FillRect(p, kBlueArgb, 0, 0, 50, 100);
    c.more(p);
    p.AddTo(b);
    // The red rectangle comes later in the file and covers the same half, so blue can show only if
    // the EMF records were skipped.
    if (c.emfPart) GdiRect(b, 0, 0, 50, 100);
    const QImage image = Render(b.bytes());
    EXPECT_EQ(image.pixel(25, 50), c.expected) << c.name;
    EXPECT_EQ(image.pixel(75, 50), kWhite) << c.name;
  }
}

TEST(EmfPlus, EmfRecordsDrawAfterGetDcUpToTheNextEmfPlusRecord) {
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(true);
  FillRect(p, kBlueArgb, 0, 0, 50, 100).Record(kGetDc, 0, {}).AddTo(b);
  GdiRect(b, 50, 0, 100, 50);  // asked for: drawn
  // A record that paints nothing is enough to end the stretch GetDc opened. This second comment
  // needs no header, because it continues the same stream.
  p.Record(0x402B, 0, {}).AddTo(b);
  GdiRect(b, 50, 50, 100, 100);  // the EMF part's own: not drawn
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(25, 50), kBlue);
  EXPECT_EQ(image.pixel(75, 25), kRed);
  EXPECT_EQ(image.pixel(75, 75), kWhite);
}

// A leaf of a region: a mark for a rectangle, then its four floats. Nodes follow one another, so a
// combining node is written before its two operands.
QByteArray RectNode(float x, float y, float w, float h) {
  QByteArray n;
  for (quint32 v : {0x10000000u, F::Float(x), F::Float(y), F::Float(w), F::Float(h)})
    for (int i = 0; i < 4; ++i) n += static_cast<char>((v >> (8 * i)) & 0xFF);
  return n;
}

TEST(EmfPlus, RegionsFillAndClip) {
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // Region 1: the square 0..100 less 25..75, filled blue.
  p.Record(kObject, 0x0401, {0xDBC01002, 2, 3}, RectNode(0, 0, 100, 100) + RectNode(25, 25, 50, 50));
  p.Record(kFillRegion, kColor | 1, {kBlueArgb});
  // Clip to region 2 (the left half), kept by an infinite region's
  // intersection, then fill red; then the complement of region 3 (the top
  // half): the top right quarter, filled green.
  p.Record(kObject, 0x0402, {0xDBC01002, 0}, RectNode(0, 0, 50, 100));
  // This region is a single node that stands for the whole plane, so intersecting with it must
  // leave the clip as it was.
  p.Record(kObject, 0x0403, {0xDBC01002, 0, 0x10000003});
  p.Record(kObject, 0x0404, {0xDBC01002, 0}, RectNode(0, 0, 100, 50));
  // The high byte of the flags says how to combine and the low byte names the region: 0x0002
  // replaces the clip with region 2, and 0x0103 intersects it with region 3.
  p.Record(kSetClipRegion, 0x0002, {}).Record(kSetClipRegion, 0x0103, {});
  FillRect(p, kRedArgb, 25, 25, 50, 50);
  // Mode 5 keeps the part of the new region that lies outside the old clip: the top half less the
  // left half leaves x from 50 and y below 50.
  p.Record(kSetClipRegion, 0x0504, {});
  FillRect(p, kGreenArgb, 0, 0, 100, 100).AddTo(b);
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(10, 90), kBlue);
  EXPECT_EQ(image.pixel(90, 90), kBlue);
  EXPECT_EQ(image.pixel(40, 60), kRed) << "inside the clip";
  EXPECT_EQ(image.pixel(60, 60), kWhite) << "outside the clip";
  EXPECT_EQ(image.pixel(90, 10), kGreen) << "the complement";
  EXPECT_EQ(image.pixel(60, 40), kGreen);
  EXPECT_EQ(image.pixel(40, 40), kRed) << "the old clip is not in the complement";
}

TEST(EmfPlus, AnObjectInPartsIsWholeWhenItsPartsHoldItsSize) {
  // A path (a square 20..80) in two parts, both flagged as continued, as GDI+
  // writes them.
  QByteArray path;
  auto put = [&path](quint32 v) {
    for (int i = 0; i < 4; ++i) path += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The path's version, its number of points and its flags, here 0 for points written as pairs of
  // floats.
  put(0xDBC01002), put(4), put(0);
  for (float f : {20.f, 20.f, 80.f, 20.f, 80.f, 80.f, 20.f, 80.f}) put(F::Float(f));
  // One type byte per point: a start, two lines, and a line that also closes the figure. The
  // length is given because the first byte is zero and would end a plain string.
  path += QByteArray("\x00\x01\x01\x81", 4);
  const auto total = static_cast<quint32>(path.size());
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // The total is 12 + 32 + 4 = 48 bytes, split into 20 and 28. Both parts carry the flag for more
  // to come, so only the bytes gathered so far, measured against the total, show that the object
  // is complete.
  p.Record(kObject, 0x8301, {total}, path.first(20)).Record(kObject, 0x8301, {total}, path.sliced(20));
  p.Record(kFillPath, kColor | 1, {kBlueArgb}).AddTo(b);
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(50, 50), kBlue);
  EXPECT_EQ(image.pixel(10, 10), kWhite);
}

TEST(EmfPlus, ClosedCurvesBendByTheirTension) {
  // Tension 0 leaves straight edges, and (50, 16) lies above the top edge at y = 20. With 0.5 the
  // control points of a cardinal spline lie 10 pixels above that edge, so its middle rises to 20 -
  // 7.5 = 12.5 and covers the point.
  for (float tension : {0.0f, 0.5f}) {
    EmfBuilder b;
    EmfPlusBuilder p;
    p.Header(false);
    p.Record(kFillClosedCurve, kColor,
             {kBlueArgb, F::Float(tension), 4, F::Float(20), F::Float(20), F::Float(80), F::Float(20),
              F::Float(80), F::Float(80), F::Float(20), F::Float(80)})
        .AddTo(b);
    const QImage image = Render(b.bytes());
    EXPECT_EQ(image.pixel(50, 50), kBlue) << tension;
    EXPECT_EQ(image.pixel(50, 16), tension > 0 ? kBlue : kWhite)
        << "bulging past the edge, tension " << tension;
  }
}

// Packs values for the tail of a record, where an object nested in another is put together
// separately.
QByteArray Values(std::initializer_list<quint32> values) {
  QByteArray out;
  for (quint32 v : values)
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// A DrawImage of object `id` from its source rectangle onto a destination.
EmfPlusBuilder& DrawImage(EmfPlusBuilder& p, quint16 id, QRectF source, QRectF dest) {
  // The image's number goes into the flags. The 2 says that the source rectangle is in pixels.
  return p.Record(
      kDrawImage, id,
      {0, 2, F::Float(source.x()), F::Float(source.y()), F::Float(source.width()), F::Float(source.height()),
       F::Float(dest.x()), F::Float(dest.y()), F::Float(dest.width()), F::Float(dest.height())});
}

// An EMF+ file that draws `inner` (an EMF of 100 x 100 device pixels) as an
// image over its whole frame.
QByteArray Wrapped(const QByteArray& inner) {
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // The 2 marks the image as a metafile, where a bitmap has 1, and the 3 marks its data as an EMF.
  // The header says there is no EMF part, so a picture that is refused leaves the canvas white.
  p.Record(kObject, 0x0500, {kVersion, 2, 3, inner.size()}, inner);
  DrawImage(p, 0, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100)).AddTo(b);
  return b.bytes();
}

TEST(EmfPlus, ImagesDrawFromIndexedBitmapsAndMetafiles) {
  EmfBuilder inner;
  GdiRect(inner, 0, 0, 100, 100);
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // 2 x 1 pixels of four bits, palette red and blue: index 0, then 1.
  p.Record(kObject, 0x0501, {kVersion, 1, 2, 1, 4, 0x00030402, 0, 0, 2, kRedArgb, kBlueArgb, 0x01});
  // The pixel byte 0x01 holds index 0 in its upper half and index 1 in its lower. Two pixels
  // stretched over 50 give red up to x = 25 and blue after it.
  DrawImage(p, 1, QRectF(0, 0, 2, 1), QRectF(0, 0, 50, 50));
  const QByteArray emf = inner.bytes();
  p.Record(kObject, 0x0502, {kVersion, 2, 3, emf.size()}, emf);
  DrawImage(p, 2, QRectF(0, 0, 100, 100), QRectF(50, 50, 50, 50)).AddTo(b);
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(10, 25), kRed);
  EXPECT_EQ(image.pixel(40, 25), kBlue);
  EXPECT_EQ(image.pixel(75, 75), kRed) << "the EMF drawn in its place";
  EXPECT_EQ(image.pixel(75, 25), kWhite);
}

TEST(EmfPlus, MetafilesInsideMetafilesDrawFourDeep) {
  EmfBuilder innermost;
  GdiRect(innermost, 0, 0, 100, 100);
  QByteArray bytes = innermost.bytes();
  for (int depth = 1; depth <= 5; ++depth) {
    // Each round wraps the file of the round before, so the depth is the number of pictures around
    // the innermost one. The fifth is one too many, and nothing of it shows.
    bytes = Wrapped(bytes);
    EXPECT_EQ(Render(bytes).pixel(50, 50), depth <= 4 ? kRed : kWhite) << "depth " << depth;
  }
}

TEST(EmfPlus, APictureDrawsAtMost256MetafileImages) {
  // Each level could draw the one inside it many times: the draws are
  // counted over the whole picture. Here 400 cells of 5 x 5 pixels, in order.
  EmfBuilder inner;
  GdiRect(inner, 0, 0, 100, 100);
  const QByteArray emf = inner.bytes();
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // The picture is stored once and drawn 400 times, so the limit counts draws and not objects.
  p.Record(kObject, 0x0500, {kVersion, 2, 3, emf.size()}, emf);
  for (int cell = 0; cell < 400; ++cell)
    DrawImage(p, 0, QRectF(0, 0, 100, 100), QRectF(cell % 20 * 5, cell / 20 * 5, 5, 5));
  p.AddTo(b);
  const QImage image = Render(b.bytes());
  // The middle of a cell: number 256 is column 16 of row 12, at (82, 62), and is the first one
  // past the limit.
  auto at = [&image](int cell) { return image.pixel(cell % 20 * 5 + 2, cell / 20 * 5 + 2); };
  EXPECT_EQ(at(0), kRed);
  EXPECT_EQ(at(255), kRed);
  EXPECT_EQ(at(256), kWhite);
  EXPECT_EQ(at(399), kWhite);
}

// The optional fields come after the width, in the order of their flag bits: 0x488 is 0x8 for the
// join, 0x80 for the dash offset and 0x400 for the compound line. The brush comes last, so a field
// that is skipped or read at the wrong size would spoil the colour.
TEST(EmfPlus, PensReadTheirOptionalFieldsAndCustomCaps) {
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // Pen 1: 10 wide with a join, a dash offset and a compound line before
  // its red brush. Pen 2: 4 wide, ending in a filled arrow 3 widths wide
  // and long.
  p.Record(kObject, 0x0201,
           {kVersion, 0, 0x488, 0, F::Float(10), 2, F::Float(0), 2, F::Float(0), F::Float(1), kVersion, 0,
            kRedArgb});
  // An arrow cap: its kind, its width and length in line widths, no inset, and filled.
  const QByteArray arrow = Values({kVersion, 1, F::Float(3), F::Float(3), F::Float(0), 1});
  p.Record(kObject, 0x0202, {kVersion, 0, 0x1000, 0, F::Float(4), arrow.size()},
           arrow + Values({kVersion, 0, kBlueArgb}));
  p.Record(kDrawLines, 1, {2, F::Float(0), F::Float(20), F::Float(100), F::Float(20)});
  // The arrow is 3 * 4 = 12 pixels long and wide, from x = 48 to its tip at 60. At x = 50 it still
  // reaches about 5 pixels from the middle, past y = 73, while the line alone ends at 72.
  p.Record(kDrawLines, 2, {2, F::Float(10), F::Float(70), F::Float(60), F::Float(70)}).AddTo(b);
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(50, 17), kRed);
  EXPECT_EQ(image.pixel(30, 70), kBlue);
  EXPECT_EQ(image.pixel(50, 73), kBlue) << "inside the arrow, outside the line";
  EXPECT_EQ(image.pixel(30, 73), kWhite);
}

TEST(EmfPlus, PathGradientsRunFromTheCentreToTheBoundary) {
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // Red at the centre of a square boundary, blue on it.
  p.Record(
      kObject, 0x0101,
      {kVersion, 3, 0, 0, kRedArgb, F::Float(50), F::Float(50), 1, kBlueArgb, 4, F::Float(0), F::Float(0),
       F::Float(100), F::Float(0), F::Float(100), F::Float(100), F::Float(0), F::Float(100)});
  // Without kColor the first 1 is the brush's number; the second is the count of rectangles.
  p.Record(kFillRects, 0, {1, 1, F::Float(0), F::Float(0), F::Float(100), F::Float(100)}).AddTo(b);
  const QImage image = Render(b.bytes());
  const QColor centre = image.pixelColor(50, 50), edge = image.pixelColor(50, 1);
  EXPECT_GT(centre.red(), 230) << centre.name().toStdString();
  EXPECT_LT(centre.blue(), 25);
  EXPECT_GT(edge.blue(), 200) << edge.name().toStdString();
}

TEST(EmfPlus, TextureBrushesTileTheirImageThroughTheirTransform) {
  EmfBuilder b;
  EmfPlusBuilder p;
  p.Header(false);
  // A 2 x 1 image, red then blue, scaled by 10.
  p.Record(kObject, 0x0101,
           {kVersion, 2, 0x02, 0, F::Float(10), 0, 0, F::Float(10), 0, 0, kVersion, 1, 2, 1, 8, 0x0026200A, 0,
            kRedArgb, kBlueArgb});
  // Scaled by 10, the tile is 20 pixels wide: red to x = 10, blue to 20, then red again.
  p.Record(kFillRects, 0, {1, 1, F::Float(0), F::Float(0), F::Float(100), F::Float(100)}).AddTo(b);
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(5, 50), kRed);
  EXPECT_EQ(image.pixel(15, 50), kBlue);
  EXPECT_EQ(image.pixel(25, 50), kRed) << "tiled";
}

QByteArray Utf16(const QString& s) {
  // The size counts UTF-16 units of two bytes each. The bytes are copied, so the result does not
  // depend on the string.
  return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// Font 1: DejaVu Sans, 20 pixels.
EmfPlusBuilder& TextFont(EmfPlusBuilder& p) {
  const QString face = QStringLiteral("DejaVu Sans");
  // The name's length is given in characters, while the tail holds twice as many bytes.
  return p.Record(kObject, 0x0601, {kVersion, F::Float(20), 2, 0, 0, face.size()}, Utf16(face));
}

// The columns of the image holding ink (anything not white).
std::pair<int, int> InkColumns(const QImage& image) {
  // These starting values survive when there is no ink, and then last is less than first.
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) first = std::min(first, x), last = std::max(last, x);
  return {first, last};
}

TEST(EmfPlus, StringsAreLaidOutByTheirFormat) {
  for (int align : {0, 1, 2}) {  // near, centre, far
    EmfBuilder b;
    EmfPlusBuilder p;
    p.Header(false);
    TextFont(p).Record(kObject, 0x0702, {kVersion, 0, 0, align, 0});
    const QString text = QStringLiteral("ii");
    // The low byte of the flags names font 1, and the value after the colour names format 2.
    p.Record(kDrawString, kColor | 1,
             {0xFF000000, 2, text.size(), F::Float(0), F::Float(40), F::Float(100), F::Float(30)},
             Utf16(text))
        .AddTo(b);
    const auto [first, last] = InkColumns(Render(b.bytes()));
    ASSERT_GE(last, first) << "align " << align;
    const double middle = (first + last) / 2.0;
    // The text is narrow in its 100-pixel box, so its middle falls near 0, 50 or 100 by its
    // alignment.
    EXPECT_NEAR(middle, 50.0 * align, 20) << "align " << align;
  }
}

TEST(EmfPlus, DriverStringsDrawGlyphIndicesOrCharacters) {
  const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans")));
  // A glyph index means something only in its own font, so a substitute font would make the test
  // meaningless.
  if (!raw.isValid() || !raw.familyName().contains(QStringLiteral("DejaVu")))
    GTEST_SKIP() << "DejaVu Sans is not installed";
  const quint32 glyph = raw.glyphIndexesForString(QStringLiteral("W")).value(0);
  for (bool characters : {false, true}) {
    EmfBuilder b;
    EmfPlusBuilder p;
    p.Header(false);
    // The value after the colour says whether the codes are characters or glyph indices. Two
    // 16-bit codes share one value, the first in the low half, and each has its own position.
    TextFont(p)
        .Record(kDrawDriverString, kColor | 1,
                {0xFF000000, characters ? 1 : 0, 0, 2,
                 (characters ? 'W' : glyph) | (characters ? 'W' : glyph) << 16, F::Float(10), F::Float(50),
                 F::Float(60), F::Float(50)})
        .AddTo(b);
    const auto [first, last] = InkColumns(Render(b.bytes()));
    EXPECT_NEAR(first, 10, 3) << "characters " << characters;
    // Two glyphs of about 20 pixels set one after the other from x = 10 would end near 50, so ink
    // past 65 shows that the second one stands at x = 60.
    EXPECT_GT(last, 65) << "the second glyph at its own position";
  }
}

}  // namespace
