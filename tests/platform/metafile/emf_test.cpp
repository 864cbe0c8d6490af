/*
 * Builds small EMF files record by record, then checks either what Metafile::Load reports or
 * single pixels of the rendered picture. Apart from the text test, the rendering tests start from
 * Canvas(), whose null pen keeps outlines out of the result. Records play in order and each
 * changes state for the later ones, so a brush, transform or clip has to come before the shape it
 * should affect. Probe points sit well inside or outside a shape, which keeps edge rounding and
 * antialiasing out of the comparisons.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "emf_builder.h"
#include "emf_render_support.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile.h"

namespace {

using namespace platform::emf;
using platform::Metafile;
using platform::MetafileError;
using testing_support::EmfBuilder;
using namespace testing_support::emf_render;

TEST(EmfLoad, TheFrameGivesTheSizeAndBadFilesSayWhy) {
  // The frame is in 0.01 mm: 2540 is one inch, or 1440 twips, and 1270 is half of that.
  EXPECT_EQ(Metafile::Load(EmfBuilder(QRect(0, 0, 2540, 1270)).bytes())->sizeTwips(), QSize(1440, 720));
  EXPECT_EQ(Metafile::Load(EmfBuilder().bytes())->format(), Metafile::Format::kEmf);
  EXPECT_EQ(Metafile::Load(EmfBuilder().bytes())->mimeType(), QStringLiteral("image/x-emf"));
  // Without a frame, the bounds in device pixels: 200 of 1000 over 254 mm.
  EXPECT_EQ(Metafile::Load(EmfBuilder(QRect()).Bounds(QRect(0, 0, 200, 100)).bytes())->sizeTwips(),
            QSize(2880, 1440));

  const QByteArray good = EmfBuilder().Record(kRectangle, {0, 0, 10, 10}).bytes();
  QByteArray badSignature = good;
  // The signature follows type, size, bounds and frame: 4 + 4 + 16 + 16 = 40 bytes.
  badSignature[40] = 'X';
  struct Case {
    const char* name;
    QByteArray bytes;
    MetafileError error;
  };
  const Case cases[] = {
      {"header cut short", good.left(60), MetafileError::kTooShort},
      {"not the EMF signature", badSignature, MetafileError::kBadHeader},
      {"record size below its own header", EmfBuilder().RawSized(kRectangle, 4, {}).bytes(),
       MetafileError::kBadRecord},
      {"neither frame nor bounds", EmfBuilder(QRect()).Bounds(QRect(0, 0, 1, 1)).bytes(),
       MetafileError::kNoSize},
  };
  for (const Case& c : cases) {
    // Reset for each case, so an error left by the previous one can't satisfy the check.
    MetafileError error = MetafileError::kNone;
    EXPECT_FALSE(Metafile::Load(c.bytes, &error).has_value()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(EmfRender, MappingAndWorldTransformPlaceTheShape) {
  // Matrix order is m11, m12, m21, m22, dx, dy. The off-diagonal terms stay 0, so these transforms
  // only scale and move.
  auto xform = [](float m11, float m22, float dx, float dy) {
    return std::vector<qint64>{EmfBuilder::Float(m11), 0, 0, EmfBuilder::Float(m22), EmfBuilder::Float(dx),
                               EmfBuilder::Float(dy)};
  };
  struct Case {
    const char* name;
    std::function<void(EmfBuilder&)> setup;
    std::vector<qint64> rect;
    QPoint inside, outside;
  };
  const Case cases[] = {
      {"device units", [](EmfBuilder&) {}, {10, 10, 30, 30}, {20, 20}, {50, 50}},
      {"anisotropic window onto the viewport",
       [](EmfBuilder& b) {
         // Mode 8 is anisotropic: 1000 window units map to 100 pixels, so 500..700 lands on
         // 50..70. Ignoring the extents would put the shape outside the picture.
         b.Record(kSetMapMode, {8})
             .Record(kSetWindowExtEx, {1000, 1000})
             .Record(kSetViewportExtEx, {100, 100});
       },
       {500, 500, 700, 700},
       {60, 60},
       {20, 20}},
      {"0.01 mm with y up",
       [](EmfBuilder& b) { b.Record(kSetMapMode, {3}); },
       {0, 0, 1270, -1270},
       {25, 25},
       {75, 75}},
      {"world transform",
       [&](EmfBuilder& b) {
         // Scaling by 2 and then moving by 10 takes 0..10 to 10..30, which leaves (5, 5) white.
         const auto x = xform(2, 2, 10, 10);
         b.Record(kSetWorldTransform, {x[0], x[1], x[2], x[3], x[4], x[5]});
       },
       {0, 0, 10, 10},
       {20, 20},
       {5, 5}},
      {"modified on the left: the scale applies before the translation",
       [&](EmfBuilder& b) {
         // Mode 2 multiplies the new matrix on the left, so x runs 0..10, then 0..20, then 50..70.
         // In the other order x would be (0..10 + 50) * 2 = 100..120, off the picture, and (65,
         // 15) would stay white.
         const auto t = xform(1, 1, 50, 0), s = xform(2, 2, 0, 0);
         b.Record(kSetWorldTransform, {t[0], t[1], t[2], t[3], t[4], t[5]});
         b.Record(kModifyWorldTransform, {s[0], s[1], s[2], s[3], s[4], s[5], 2});
       },
       {0, 0, 10, 10},
       {65, 15},
       {10, 10}},
      {"restoring the state takes the transform back",
       [&](EmfBuilder& b) {
         const auto t = xform(1, 1, 50, 50);
         b.Record(kSaveDc, {}).Record(kSetWorldTransform, {t[0], t[1], t[2], t[3], t[4], t[5]});
         // -1 restores the most recently saved state. If the move by 50 survived, the square would
         // cover 50..70 and turn the outside point red.
         b.Record(kRestoreDc, {static_cast<quint32>(-1)});
       },
       {0, 0, 20, 20},
       {10, 10},
       {60, 60}},
  };
  for (const Case& c : cases) {
    EmfBuilder b = Canvas();
    // The brush is selected before the setup runs, so the case that saves and restores the state
    // still has it afterwards.
    SolidBrush(b, 1, kRed);
    c.setup(b);
    b.Record(kRectangle, {c.rect[0], c.rect[1], c.rect[2], c.rect[3]});
    const QImage image = Render(b.bytes());
    EXPECT_EQ(image.pixel(c.inside), kRed) << c.name;
    EXPECT_EQ(image.pixel(c.outside), kWhite) << c.name;
  }
}

TEST(EmfRender, ObjectsAreSelectedByIndexOrFromTheStock) {
  EmfBuilder b = Canvas();
  SolidBrush(b, 3, qRgb(0, 255, 0));
  b.Record(kSelectObject, {kBlackBrush}).Record(kRectangle, {0, 0, 50, 100});
  // Slot 3 is deleted while its brush is selected; the top right rectangle must still come out
  // green.
  b.Record(kSelectObject, {3}).Record(kDeleteObject, {3}).Record(kRectangle, {50, 0, 100, 50});
  b.Record(kSelectObject, {3}).Record(kRectangle, {50, 50, 100, 100});  // deleted: the brush stays
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(25, 50), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(75, 25), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(75, 75), qRgb(0, 255, 0));
}

TEST(EmfRender, EveryPolygonFormFills) {
  // A square 20..80 in each form: 32-bit and 16-bit points, single and poly-polygons.
  const std::vector<qint64> bounds{20, 20, 80, 80};
  // Assembles the record by hand because the point width varies. After the bounds, a poly form
  // holds the polygon count 1, the total of 4 points and the 4 points of its one polygon; a single
  // form holds just the 4.
  auto record = [&](EmfBuilder& b, quint32 type) {
    std::vector<qint64> v = bounds;
    const bool poly = type == kPolyPolygon || type == kPolyPolygon16;
    const bool small = type == kPolygon16 || type == kPolyPolygon16;
    if (poly)
      v.insert(v.end(), {1, 4, 4});
    else
      v.push_back(4);
    QByteArray points;
    // The eight coordinates are little-endian, in 16 bytes for the small forms and 32 for the
    // others. For example, 80 becomes 50 00 or 50 00 00 00 in hex.
    for (int xy : {20, 20, 80, 20, 80, 80, 20, 80})
      for (int i = 0; i < (small ? 2 : 4); ++i) points += static_cast<char>((xy >> (8 * i)) & 0xFF);
    QByteArray params;
    for (qint64 x : v)
      for (int i = 0; i < 4; ++i) params += static_cast<char>((x >> (8 * i)) & 0xFF);
    b.Raw(type, params + points);
  };
  for (quint32 type : {kPolygon, kPolygon16, kPolyPolygon, kPolyPolygon16}) {
    EmfBuilder b = Canvas();
    SolidBrush(b, 1, kRed);
    record(b, type);
    const QImage image = Render(b.bytes());
    EXPECT_EQ(image.pixel(50, 50), kRed) << type;
    EXPECT_EQ(image.pixel(10, 10), kWhite) << type;
  }
}

TEST(EmfRender, PathsFillAndClip) {
  // A triangle path with its right angle at the top left.
  auto triangle = [](EmfBuilder& b) {
    // The slanted side is x + y = 100, so (20, 20) with sum 40 lies inside and (80, 80) with sum
    // 160 outside.
    b.Record(kBeginPath, {}).Record(kMoveToEx, {0, 0}).Record(kLineTo, {100, 0}).Record(kLineTo, {0, 100});
    b.Record(kCloseFigure, {}).Record(kEndPath, {});
  };
  EmfBuilder filled = Canvas();
  SolidBrush(filled, 1, kRed);
  triangle(filled);
  filled.Record(kFillPath, {0, 0, 100, 100});
  const QImage a = Render(filled.bytes());
  EXPECT_EQ(a.pixel(20, 20), kRed);
  EXPECT_EQ(a.pixel(80, 80), kWhite);

  EmfBuilder clipped = Canvas();
  SolidBrush(clipped, 1, kRed);
  triangle(clipped);
  clipped.Record(kSelectClipPath, {5});  // RGN_COPY
  clipped.Record(kRectangle, {0, 0, 100, 100});
  // A region size of 0 with the copy mode removes the clip. Without that, the small rectangle at
  // 90..100 would fall wholly outside the triangle and (95, 95) would stay white.
  clipped.Record(kExtSelectClipRgn, {0, 5});  // no clip again
  clipped.Record(kRectangle, {90, 90, 100, 100});
  const QImage b = Render(clipped.bytes());
  EXPECT_EQ(b.pixel(20, 20), kRed);
  EXPECT_EQ(b.pixel(70, 70), kWhite) << "outside the clip path";
  EXPECT_EQ(b.pixel(95, 95), kRed) << "drawn after the clip was reset";
}

TEST(EmfRender, ClipRectanglesAndRegionsCombine) {
  EmfBuilder b = Canvas();
  SolidBrush(b, 1, kRed);
  // The order matters: the first two leave x 0..50, y 20..100, and the region is then added to
  // that. Its 48 bytes are a 32-byte header and one 16-byte rectangle.
  b.Record(kIntersectClipRect, {0, 0, 50, 100}).Record(kExcludeClipRect, {0, 0, 50, 20});
  // RGN_OR with a device-unit region over the right bottom corner
  b.Record(kExtSelectClipRgn, {48, 2, 32, 1, 1, 16, 80, 80, 100, 100, 80, 80, 100, 100});
  // One rectangle covers the whole canvas, so the red that shows is exactly the combined clip.
  b.Record(kRectangle, {0, 0, 100, 100});
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(25, 50), kRed);
  EXPECT_EQ(image.pixel(25, 10), kWhite) << "excluded";
  EXPECT_EQ(image.pixel(75, 50), kWhite) << "outside the intersection";
  EXPECT_EQ(image.pixel(90, 90), kRed) << "added by the region";
}

// Rightmost column holding a pixel darker than mid-grey; -1 for none.
int RightmostInk(const QImage& image) {
  // Scans columns from the right, so the first dark pixel found settles the answer.
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) return x;
  return -1;
}

TEST(EmfRender, ExtTextOutWDrawsItsStringAtItsSpacing) {
  auto text = [](std::optional<int> spacing) {
    // A frame of 4 x 1 inches at 100 pixels an inch, rendered at 400 x 100, keeps one device pixel
    // to one image pixel.
    EmfBuilder b(QRect(0, 0, 10160, 2540), QSize(1000, 1000), QSize(254, 254));
    QByteArray face = Utf16(QStringLiteral("DejaVu Sans"));
    // The face name is a fixed field of 32 UTF-16 units, zero-filled to 64 bytes.
    face.resize(64, '\0');
    b.Record(kExtCreateFontIndirectW, {1, -40, 0, 0, 0, 400, 0, 0}, face).Record(kSelectObject, {1});
    b.Record(kSetTextAlign, {24}).Record(kSetBkMode, {1});  // baseline, transparent
    const QString s = QStringLiteral("ll");
    // Offsets count from the start of the record: 8 bytes of type and size plus 17 values of 4
    // bytes put the string at 76. Two characters take 4 bytes, so the spacing array starts at 80;
    // 0 means there is none.
    const qint64 offDx = spacing ? 76 + s.size() * 2 : 0;
    QByteArray tail = Utf16(s);
    // Each advance is a 32-bit value of which only the low byte is written, so a spacing must stay
    // below 256.
    for (int i = 0; spacing && i < s.size(); ++i)
      tail += QByteArray(1, static_cast<char>(*spacing)) + QByteArray(3, '\0');
    b.Record(kExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 10, 60, s.size(), 76, 0, 0, 0, 0, 0, offDx}, tail);
    return Render(b.bytes(), QSize(400, 100));
  };
  const int plain = RightmostInk(text(std::nullopt));
  const int spaced = RightmostInk(text(100));
  // RightmostInk gives -1 for an empty picture, which would make the next comparison too easy to
  // pass; the assertion stops the test first.
  ASSERT_GT(plain, 10) << "the string is drawn";
  EXPECT_GT(spaced, plain + 60) << "the spacing array moves the second character to x = 110";
}

TEST(EmfRender, BitmapRecordsDrawTheirPixels) {
  const QByteArray dib = Dib(2, 1, {kRed, qRgb(0, 0, 255)});
  // StretchDIBits over the whole picture: the left half red, the right half blue.
  EmfBuilder stretch = Canvas();
  // The header starts at 80, after 8 + 18 * 4 bytes, and the pixels 40 bytes later at 120. The
  // single row of 6 bytes is padded to 8.
  stretch.Record(kStretchDiBits, {0, 0, 100, 100, 0, 0, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 100, 100},
                 dib);
  const QImage a = Render(stretch.bytes());
  EXPECT_EQ(a.pixel(25, 50), kRed);
  EXPECT_EQ(a.pixel(75, 50), qRgb(0, 0, 255));

  // AlphaBlend at half the constant alpha over white; BitBlt without a bitmap fills with the brush.
  EmfBuilder blend = Canvas();
  SolidBrush(blend, 1, qRgb(0, 255, 0));
  // The source transform in both records must be the identity, so its two diagonal terms need 1.0
  // as a float, not the integer 1.
  const quint32 one = EmfBuilder::Float(1);
  // The constant alpha sits in the third byte, hence 128 << 16. Over white, red stays 255 and
  // green falls to 255 * 127 / 255 = 127. The two source pixels share x 0..50, so (10, 50) samples
  // the red one.
  blend.Record(kAlphaBlend, {0, 0,   50, 100, 0, 0, 50,  100, 128 << 16, 0, 0, one, 0,
                             0, one, 0,  0,   0, 0, 108, 40,  148,       8, 2, 1},
               dib);
  blend.Record(kBitBlt,
               {0, 0, 0, 0, 50, 0, 50, 100, 0x00F00021, 0, 0, one, 0, 0, one, 0, 0, 0, 0, 0, 0, 0, 0});
  const QImage b = Render(blend.bytes());
  EXPECT_NEAR(qRed(b.pixel(10, 50)), 255, 2);
  EXPECT_NEAR(qGreen(b.pixel(10, 50)), 127, 3) << "half red over white";
  EXPECT_EQ(b.pixel(75, 50), qRgb(0, 255, 0));
}

TEST(EmfRender, ShapesReachingFarOutsideDrawTheirVisiblePart) {
  // 32-bit corners far beyond what the rasteriser takes, and a right edge in view.
  const qint64 far = 2000000000;
  EmfBuilder b = Canvas();
  SolidBrush(b, 1, kRed);
  b.Record(kPolygon, {0, 0, 100, 100, 4, -far, -far, 50, -far, 50, far, -far, far});
  const QImage image = Render(b.bytes());
  EXPECT_EQ(image.pixel(25, 50), kRed);
  EXPECT_EQ(image.pixel(75, 50), kWhite);
}

TEST(EmfRender, UnknownAndShortRecordsAreSkipped) {
  EmfBuilder b = Canvas();
  SolidBrush(b, 1, kRed);
  b.Record(999, {1, 2, 3});
  b.Record(kPolygon, {0, 0, 100, 100, 1000000, 0, 0});  // claims a million points, holds one
  // The pixel offset 4000 points far past the end of this record. Its target is the whole picture,
  // so drawing anything would show at (50, 50).
  b.Record(kStretchDiBits, {0, 0, 100, 100, 0, 0, 0, 0, 2, 1, 80, 40, 4000, 8, 0, 0x00CC0020, 100, 100});
  // A good record after the bad ones shows that playback goes on past them.
  b.Record(kRectangle, {10, 10, 30, 30});
  const QByteArray whole = b.bytes(false);
  b.Record(kRectangle, {60, 60, 90, 90});
  // The last record cut off: the ones before it still draw.
  const QByteArray cut = b.bytes(false).chopped(6);
  const QImage image = Render(cut);
  EXPECT_EQ(image.pixel(20, 20), kRed);
  EXPECT_EQ(image.pixel(75, 75), kWhite);
  EXPECT_EQ(Render(whole).pixel(50, 50), kWhite) << "the bad records drew nothing";
}

}  // namespace
