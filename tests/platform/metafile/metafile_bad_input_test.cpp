/*
 * Plays broken or extreme metafiles through Metafile::Load, then paints what loads and checks one
 * pixel or the image size. The bytes come from WmfBuilder: Record() writes a size field that fits
 * its words, while Raw() takes any size, so a stream can contradict itself. Canvas() gives the
 * picture a window, without which an otherwise empty file is refused for having no size, and
 * RenderCentre() reduces loading and painting to one colour. Two later tests vary bitmaps instead,
 * one through DecodeDib directly.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/metafile/metafile.h"
#include "platform/metafile/wmf_dib.h"
#include "platform/metafile/wmf_records.h"
#include "wmf_builder.h"

// Malformed files fail to load with a reason; files whose records are bad
// load and draw what they can, in bounded time and memory.

namespace {

using namespace platform::wmf;
using platform::Metafile;
using platform::MetafileError;
using testing_support::WmfBuilder;

WmfBuilder Canvas() {
  WmfBuilder b;
  b.Record(kSetWindowExt, {100, 100});
  return b;
}

// Renders onto a small image and returns the colour of its centre.
QRgb RenderCentre(const QByteArray& bytes) {
  std::optional<Metafile> m = Metafile::Load(bytes);
  // 0 has a zero alpha byte, which a pixel read from a Format_RGB32 image can't have, so a failed
  // load stays distinct from black.
  if (!m) return 0;
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m->Render(painter, QRectF(0, 0, 64, 64));
  return image.pixel(32, 32);
}

TEST(MetafileBadInput, MalformedFilesFailToLoad) {
  const QByteArray good = Canvas().bytes();
  QByteArray badVersion = good;
  badVersion[4] = 0x07;
  // The placeable header takes 22 bytes, so 30 leaves 8 of the standard header's 18.
  QByteArray placeableOnly = WmfBuilder().Placeable(0, 0, 10, 10, 96).bytes().left(30);
  struct Case {
    const char* name;
    QByteArray bytes;
    MetafileError error;
  };
  // The text is 41 bytes, longer than the 18-byte header, so it fails on content and not on
  // length. A record's size counts its own three header words, which makes 0 and 2 impossible; a
  // reader stepping by 0 would never advance. The zero frame has left and right both at 5.
  const Case cases[] = {
      {"empty", QByteArray(), MetafileError::kTooShort},
      {"half a header", good.left(10), MetafileError::kTooShort},
      {"placeable header with a cut standard header", placeableOnly, MetafileError::kTooShort},
      {"unknown version", badVersion, MetafileError::kBadHeader},
      {"text file", QByteArray("This is not a metafile at all, just text."), MetafileError::kBadHeader},
      {"record size 0", Canvas().Raw(0, kLineTo, QByteArray(4, '\0')).bytes(), MetafileError::kBadRecord},
      {"record size 2", Canvas().Raw(2, kLineTo, QByteArray(4, '\0')).bytes(), MetafileError::kBadRecord},
      {"no window and nothing drawn", WmfBuilder().Record(kSetBkMode, {1}).bytes(), MetafileError::kNoSize},
      {"zero placeable frame", WmfBuilder().Placeable(5, 5, 5, 50, 96).bytes(), MetafileError::kNoSize},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that a code left by the case before can't satisfy the check.
    MetafileError error = MetafileError::kNone;
    EXPECT_FALSE(Metafile::Load(c.bytes, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(MetafileBadInput, StreamCutInsideARecordKeepsTheRecordsBefore) {
  WmfBuilder b = Canvas();
  b.Record(kCreateBrushIndirect, {0, 0xFF, 0, 0}).Record(kSelectObject, {0});
  b.Record(kRectangle, {100, 100, 0, 0});
  // Only 14 bytes are written, six of record header and eight of data, and bytes(false) below adds
  // no end record, so the stream stops inside the claimed size.
  b.Raw(1000, kPolygon, QByteArray(8, '\x01'));  // claims 2000 bytes
  EXPECT_EQ(RenderCentre(b.bytes(false)), qRgb(255, 0, 0));
}

TEST(MetafileBadInput, BadRecordsAreSkipped) {
  // A 40-byte bitmap header with no pixels behind it: width at offset 4, height at 8, planes at
  // 12, bits per pixel at 14. The pixels it claims would take about 12.9 GB.
  const QByteArray hugeDib = [] {
    QByteArray dib(40, '\0');
    dib[0] = 40;
    dib[4] = dib[5] = dib[8] = dib[9] = '\xFF';  // 65535 x 65535
    dib[12] = 1;
    dib[14] = 24;
    return dib;
  }();
  struct Case {
    const char* name;
    WmfBuilder records;
  };
  // Words are stored as their low 16 bits, so -5 becomes 0xFFFB and 65535 is the same word as -1:
  // one stored count can read as negative or as huge.
  const Case cases[] = {
      {"object indices out of range", WmfBuilder()
                                          .Record(kSelectObject, {999})
                                          .Record(kDeleteObject, {65535})
                                          .Record(kSelectClipRegion, {77})
                                          .Record(kSelectPalette, {5})
                                          .Record(kFillRegion, {3, 4})},
      {"negative and oversized counts", WmfBuilder()
                                            .Record(kPolygon, {-5, 1, 1})
                                            .Record(kPolyline, {32767, 1, 1})
                                            .Record(kPolyPolygon, {65535, 3})
                                            .Record(kTextOut, {-1, 0, 0})
                                            .Record(kTextOut, {30000})
                                            .Record(kExtTextOut, {0, 0, 9999, 6, 0})
                                            .Record(kCreatePalette, {0x300, 65535})
                                            .Record(kCreateRegion, {0, 6, 0, 0, 0, 32767, 0, 0, 0, 0, 0})},
      {"records shorter than their fields", WmfBuilder()
                                                .Record(kRectangle, {1})
                                                .Record(kArc, {1, 2, 3})
                                                .Record(kStretchDib, {0})
                                                .Record(kCreateFontIndirect, {12})
                                                .Record(kDibBitBlt, {0x20, 0xCC, 0, 0})},
      {"huge bitmap header",
       WmfBuilder().Record(kStretchDib, {0x20, 0xCC, 0, 1, 1, 0, 0, 10, 10, 0, 0}, hugeDib)},
      {"huge extents and pen",
       WmfBuilder()
           .Record(kSetWindowExt, {1, 1})
           .Record(kCreatePenIndirect, {0, 32767, 0, 0, 0})
           .Record(kSelectObject, {0})
           .Record(kEllipse, {32767, 32767, -32768, -32768})
           .Record(kArc, {1, 32767, -1, -32768, 32767, 32767, -32768, -32768})
           .Record(kRoundRect, {32767, 32767, 9, 9, 0, 0})
           .Record(kCreateFontIndirect, {-32768, 32767, 900, 0, 400, 0, 0, 0, 0}, "Arial")
           .Record(kSelectObject, {1})
           .Record(kTextOut, {2}, QByteArray("Hi\0\0\0\0", 6))},
      {"zero window extent", WmfBuilder()
                                 .Record(kSetWindowExt, {0, 0})
                                 .Record(kScaleWindowExt, {0, 1, 0, 1})
                                 .Record(kRectangle, {9, 9, 0, 0})},
      {"restore without save",
       WmfBuilder().Record(kRestoreDc, {0xFFFF}).Record(kRestoreDc, {7}).Record(kRestoreDc, {0})},
      {"flood fill everywhere",
       WmfBuilder().Record(kFloodFill, {0, 0, 32, 32}).Record(kExtFloodFill, {1, 0xFFFF, 0xFF, 5, 5})},
  };
  for (const Case& c : cases) {
    // The records follow a red background so that what they skip shows.
    WmfBuilder b = Canvas();
    b.Record(kCreateBrushIndirect, {0, 0xFF, 0, 0})
        .Record(kSelectObject, {0})
        .Record(kRectangle, {100, 100, 0, 0});
    // bytes(false) leaves the first stream open, and mid(18) cuts the standard header off the
    // second, whose records and end record then continue the first.
    QByteArray bytes = b.bytes(false) + c.records.bytes().mid(18);
    EXPECT_NE(RenderCentre(bytes), 0u) << c.name;
  }
}

TEST(MetafileBadInput, DeeplyNestedSaveDcIsBounded) {
  WmfBuilder b = Canvas();
  for (int i = 0; i < 20000; ++i) b.Record(kSaveDc, {});
  for (int i = 0; i < 20000; ++i) b.Record(kRestoreDc, {0xFFFF});
  // As a signed word this is -32768, a relative restore far deeper than the saves made. None of
  // these records draws, so the centre stays white if the file loads.
  b.Record(kRestoreDc, {static_cast<int>(0x8000)});
  EXPECT_EQ(RenderCentre(b.bytes()), qRgb(255, 255, 255));
}

TEST(MetafileBadInput, HugePictureRendersScaledDownToTheDecodeLimit) {
  std::optional<Metafile> m =
      Metafile::Load(WmfBuilder().Placeable(-32768, -32768, 32767, 32767, 10).bytes());
  ASSERT_TRUE(m);
  // 65535 units at 10 to the inch are 65535 * 1440 / 10 = 9437040 twips, or 629136 pixels a side
  // at 15 twips each.
  EXPECT_EQ(m->sizeTwips(), QSize(9437040, 9437040));
  const QImage image = m->ToImage();
  // The product is taken in 64 bits, since int could overflow. The limit equals 8192 x 8192
  // pixels; the width check below keeps a null or tiny image from passing.
  EXPECT_LE(qint64{image.width()} * image.height() * 4, 256LL * 1024 * 1024);
  EXPECT_GT(image.width(), 1000);
}

}  // namespace

namespace {

TEST(MetafileBadInput, BitmapWithTooFewBitsIsNotDecoded) {
  // 4000 x 4000 at 24 bits would take 64 MB; the record holds 16 bytes.
  QByteArray dib(40 + 16, '\0');
  dib[0] = 40;
  dib[4] = static_cast<char>(4000 & 0xFF);
  dib[5] = static_cast<char>(4000 >> 8);
  dib[8] = dib[4];
  dib[9] = dib[5];
  dib[12] = 1;
  dib[14] = 24;
  EXPECT_TRUE(platform::wmf::DecodeDib(dib, 0, {}).isNull());
  // A row of 2 pixels is 6 bytes padded to 8, so 4000 rows need 32000 bytes; the 2 x 2 bitmap
  // below needs exactly 16.
  dib[4] = 2;  // 2 x 4000: still more rows than bits
  dib[5] = 0;
  EXPECT_TRUE(platform::wmf::DecodeDib(dib, 0, {}).isNull());
  dib[8] = 2;  // 2 x 2 fits in 16 bytes
  dib[9] = 0;
  EXPECT_EQ(platform::wmf::DecodeDib(dib, 0, {}).size(), QSize(2, 2));
}

}  // namespace

namespace {

// Found by fuzzing: bitmaps stretched into mirrored destinations of under a
// pixel made Qt's scaled blit write outside the image.
TEST(MetafileBadInput, TinyMirroredBitmapsStayInsideTheImage) {
  QByteArray dib(40, '\0');
  dib[0] = 40;
  dib[4] = dib[8] = 10;
  dib[12] = 1;
  dib[14] = 32;
  dib += QByteArray(400, '\x7F');
  WmfBuilder b = WmfBuilder().Placeable(19, -33, 9966, 7673, 905);
  // Origin 7673 with extent -7706 runs y upwards over the frame, from 7673 at the top to -33 at
  // the bottom.
  b.Record(kSetWindowOrg, {7673, 19}).Record(kSetWindowExt, {-7706, 9947});
  for (int y : {5000, 5220, 5440, 5680, 5900})
    b.Record(kDibStretchBlt, {0x0020, 0x00CC, 10, 10, 0, 0, 200, 200, y, 5400}, dib);
  std::optional<Metafile> m = Metafile::Load(b.bytes());
  ASSERT_TRUE(m);
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m->Render(painter, QRectF(0, 0, 48, 32));
  painter.end();
  // x 5400 lands at (5400 - 19) * 48 / 9947 = 25.97, and the bitmap at y 5000 covers 10.3 to 11.1
  // down, so leaving out the tiny bitmaps would fail here.
  EXPECT_NE(image.pixel(26, 10), qRgb(255, 255, 255));
}

}  // namespace
