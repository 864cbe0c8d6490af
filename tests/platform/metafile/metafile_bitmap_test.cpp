// Bitmap records: where the blits find their source rectangle, and bitmaps
// whose colours come from the logical palette.
#include <gtest/gtest.h>

#include <QPainter>
#include <initializer_list>
#include <vector>

#include "platform/metafile/metafile.h"
#include "platform/metafile/wmf_records.h"
#include "wmf_builder.h"

namespace {

using namespace platform::wmf;
using platform::Metafile;
using testing_support::WmfBuilder;

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
// Has to equal the background brush in the blit test, whose colour words 0x8080 and 0x0080 give
// 128 for red, green and blue.
constexpr QRgb kGrey = qRgb(128, 128, 128);

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Overwrites four bytes in place, low byte first, so the array must already reach at + 4. A
// negative height works too: -8 is stored as F8 FF FF FF.
void PutU32(QByteArray& out, int at, qint32 v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A BITMAPINFOHEADER of the given size and depth; `colorsUsed` table entries.
QByteArray InfoHeader(int width, int height, int bits, int colorsUsed = 0) {
  // Starting from zeros leaves the compression field at 0, meaning plain uncompressed pixels. With
  // 0 colours used, an 8-bit header implies a full table of 256 entries.
  QByteArray header(40, '\0');
  PutU32(header, 0, 40);
  PutU32(header, 4, width);
  PutU32(header, 8, height);
  header[12] = 1;
  header[14] = static_cast<char>(bits);
  PutU32(header, 32, colorsUsed);
  return header;
}

// A 24-bit DIB of rows given top to bottom as shown, stored bottom-up
// (positive height) or top-down.
QByteArray Dib24(const std::vector<std::vector<QRgb>>& rows, bool bottomUp) {
  // The first row sets the width, so there must be at least one row and the others must be no
  // shorter.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  QByteArray dib = InfoHeader(w, bottomUp ? h : -h, 24);
  // Rounds each row up to four bytes: 2 pixels take 6 bytes and are stored as 8, while 4 pixels
  // need exactly 12.
  const int stride = (w * 3 + 3) / 4 * 4;
  for (int k = 0; k < h; ++k) {
    QByteArray line(stride, '\0');
    const std::vector<QRgb>& row = rows[static_cast<size_t>(bottomUp ? h - 1 - k : k)];
    for (int x = 0; x < w; ++x) {
      line[3 * x] = static_cast<char>(qBlue(row[static_cast<size_t>(x)]));
      line[3 * x + 1] = static_cast<char>(qGreen(row[static_cast<size_t>(x)]));
      line[3 * x + 2] = static_cast<char>(qRed(row[static_cast<size_t>(x)]));
    }
    dib += line;
  }
  return dib;
}

// An 8 x 8 unit picture drawn at 10 pixels a unit on white.
QImage Render(const WmfBuilder& b) {
  std::optional<Metafile> m = Metafile::Load(b.bytes());
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value. A failed load is reported and yields the white image.
  EXPECT_TRUE(m.has_value());
  QImage image(80, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!m) return image;
  QPainter painter(&image);
  m->Render(painter, QRectF(0, 0, 80, 80));
  return image;
}
WmfBuilder Canvas() {
  WmfBuilder b;
  b.Record(kSetWindowOrg, {0, 0}).Record(kSetWindowExt, {8, 8});
  return b;
}
// Samples the middle of a unit's 10 x 10 block, away from scaled edges: unit (6, 6) is pixel (65,
// 65).
QRgb UnitPixel(const QImage& image, int x, int y) { return image.pixel(10 * x + 5, 10 * y + 5); }

TEST(MetafileBitmap, BlitSourceRectanglesCountFromTheTopOfTheImageAsShown) {
  // A 4 x 8 icon bitmap: the AND mask on top, the XOR image below. The mask
  // is an L in the top left corner, so a half taken upside down shows.
  std::vector<std::vector<QRgb>> rows(8, std::vector<QRgb>(4, kWhite));
  for (int y = 4; y < 8; ++y) rows[static_cast<size_t>(y)].assign(4, kBlack);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = kBlack;
    // The red shape repeats the mask's L four rows lower, so the two halves line up once both are
    // drawn at the same place.
    rows[static_cast<size_t>(y + 4)][static_cast<size_t>(x)] = kRed;
  }
  for (const bool stretch : {false, true}) {
    for (const bool bottomUp : {true, false}) {
      const QByteArray dib = Dib24(rows, bottomUp);
      // On grey: on white the two halves swapped give the same picture.
      WmfBuilder b = Canvas();
      b.Record(kCreateBrushIndirect, {0, 0x8080, 0x80, 0}).Record(kSelectObject, {0});
      b.Record(kPatBlt, {0x0021, 0x00F0, 8, 8, 0, 0});                               // PATCOPY
      // The AND pass must come first: it blackens the L and keeps grey where the mask is white.
      // The XOR pass then turns black into red and leaves grey alone where the image is black.
      // Source rows 0 and 4 count from the top as shown, whichever way the rows are stored.
      for (const auto& [rop, srcY] : {std::pair{0x008800C6, 0}, {0x00660046, 4}}) {  // SRCAND, SRCINVERT
        // Parameters run last to first, with the raster operation split low word first and y
        // before x. The stretch form also carries a 4 x 4 source size ahead of the source
        // position.
        if (stretch)
          b.Record(kDibStretchBlt, {rop & 0xFFFF, rop >> 16, 4, 4, srcY, 0, 4, 4, 0, 0}, dib);
        else
          b.Record(kDibBitBlt, {rop & 0xFFFF, rop >> 16, srcY, 0, 4, 4, 0, 0}, dib);
      }
      const QImage image = Render(b);
      SCOPED_TRACE(testing::Message()
                   << (stretch ? "DibStretchBlt" : "DibBitBlt") << (bottomUp ? " bottom-up" : " top-down"));
      EXPECT_EQ(UnitPixel(image, 0, 0), kRed);
      EXPECT_EQ(UnitPixel(image, 1, 0), kRed);
      EXPECT_EQ(UnitPixel(image, 0, 1), kRed);
      EXPECT_EQ(UnitPixel(image, 1, 1), kGrey);
      // A half taken upside down would put the corner of the L here.
      EXPECT_EQ(UnitPixel(image, 0, 3), kGrey);
      EXPECT_EQ(UnitPixel(image, 3, 3), kGrey);
      // Outside the 4 x 4 target, so the blits must leave the background as it was.
      EXPECT_EQ(UnitPixel(image, 6, 6), kGrey);
    }
  }
}

TEST(MetafileBitmap, BitmapWithoutAColourTableTakesTheSelectedPalette) {
  const QRgb colors[] = {qRgb(200, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 200), qRgb(240, 200, 0)};
  QByteArray entries;
  // Palette entries are stored red, green, blue, flags, unlike the blue-first order of DIB
  // colours.
  for (QRgb c : colors) entries += Bytes({qRed(c), qGreen(c), qBlue(c), 0});
  // 2 x 2 pixels, bottom-up: indexes 0 1 in the bottom row, 2 3 on top.
  const auto dib = [](int bits, bool withTable) {
    QByteArray d = InfoHeader(2, 2, bits, withTable ? 4 : 0);
    if (withTable)  // grey levels, to tell the table from the palette
      for (int i = 0; i < 4; ++i) d += QByteArray(3, static_cast<char>(40 * i)) + '\0';
    // Each row is padded to four bytes. At 4 bits both pixels share one byte with the left one in
    // the high half, so 0x23 is index 2, then 3.
    if (bits == 8)
      d += Bytes({0, 1, 0, 0, 2, 3, 0, 0});
    else
      d += Bytes({0x01, 0, 0, 0, 0x23, 0, 0, 0});
    return d;
  };
  struct Case {
    quint16 function;
    int bits;
    bool withTable;
  };
  const Case cases[] = {
      {kStretchDib, 8, false}, {kStretchDib, 4, false}, {kDibStretchBlt, 8, false},
      {kDibBitBlt, 8, false},  {kStretchDib, 8, true},
  };
  for (const Case& c : cases) {
    WmfBuilder b = Canvas();
    b.Record(kCreatePalette, {0x0300, 4}, entries).Record(kSelectPalette, {0});
    const QByteArray bits = dib(c.bits, c.withTable);
    // Only this record has a colour usage word, the 0 after the operation; it says that the table
    // would hold RGB colours. DibBitBlt carries no source size, yet the same four quadrants are
    // expected from it.
    if (c.function == kStretchDib)
      b.Record(kStretchDib, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 8, 8, 0, 0}, bits);
    else if (c.function == kDibStretchBlt)
      b.Record(kDibStretchBlt, {0x0020, 0x00CC, 2, 2, 0, 0, 8, 8, 0, 0}, bits);
    else
      b.Record(kDibBitBlt, {0x0020, 0x00CC, 0, 0, 8, 8, 0, 0}, bits);
    const QImage image = Render(b);
    SCOPED_TRACE(testing::Message() << "function " << c.function << ", " << c.bits << " bits"
                                    << (c.withTable ? ", own table" : ""));
    // The two sources differ for each index: index 3 is grey 120 from the bitmap's table but (240,
    // 200, 0) from the palette. A table in the bitmap must win over the selected palette.
    const auto expected = [&](int index) {
      return c.withTable ? qRgb(40 * index, 40 * index, 40 * index) : colors[index];
    };
    EXPECT_EQ(UnitPixel(image, 1, 6), expected(0));
    EXPECT_EQ(UnitPixel(image, 6, 6), expected(1));
    EXPECT_EQ(UnitPixel(image, 1, 1), expected(2));
    EXPECT_EQ(UnitPixel(image, 6, 1), expected(3));
  }
}

TEST(MetafileBitmap, BitmapWithoutAColourTableOrPaletteDrawsNothing) {
  WmfBuilder b = Canvas();
  // The header implies a table of 1024 bytes, but just 8 bytes of pixels follow and no palette is
  // selected, so the indexes have no colours. The file must still load, and the background must
  // stay white.
  b.Record(kStretchDib, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 8, 8, 0, 0},
           InfoHeader(2, 2, 8) + Bytes({1, 2, 0, 0, 3, 4, 0, 0}));
  const QImage image = Render(b);
  EXPECT_EQ(UnitPixel(image, 1, 1), kWhite);
  EXPECT_EQ(UnitPixel(image, 6, 6), kWhite);
}

}  // namespace
