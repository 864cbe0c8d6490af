/*
 * Decodes the bitmaps embedded in metafile records into QImages. DecodeDib does not unpack pixels
 * itself: it checks the header, rebuilds the colour table as RGBQUADs, puts a BMP file header in
 * front and hands the result to Qt's BMP reader. DecodeBitmap16 handles the older headerless
 * layout and copies pixels directly. Both check sizes against the bytes present before an image is
 * allocated, and return a null image on failure.
 */
#include "platform/metafile/wmf_dib.h"

#include <QBuffer>
#include <QImageReader>
#include <cstdlib>

#include "platform/metafile/wmf_bytes.h"

namespace platform::wmf {
namespace {

constexpr quint32 kCoreHeader = 12;
constexpr quint32 kInfoHeader = 40;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;
constexpr quint16 kPalColors = 1;
constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
// Run-length bitmaps expand at most ~128 pixels per byte, more with jumps.
constexpr qint64 kMaxRlePixelsPerByte = 1024;

// The limit on each side keeps the product well inside 64 bits. With 4 bytes a pixel, 8192 x 8192
// comes to exactly kMaxDecodedBytes and still passes.
bool SizeFits(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
         width * height * 4 <= kMaxDecodedBytes;
}

// Low byte first, the order BMP files and ByteReader use.
void PutU32(QByteArray& out, quint32 v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(QByteArray& out, quint16 v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

}  // namespace

QImage DecodeDib(QByteArrayView dib, quint16 colorUsage, const std::vector<QRgb>& palette) {
  ByteReader in(dib);
  const quint32 headerSize = in.u32();
  qint64 width = 0, height = 0;
  quint16 bits = 0;
  quint32 compression = 0, colorsUsed = 0;
  if (headerSize == kCoreHeader) {
    width = in.u16();
    height = in.u16();
    in.skip(2);
    bits = in.u16();
  } else if (headerSize >= kInfoHeader) {
    width = in.i32();
    height = in.i32();
    in.skip(2);
    bits = in.u16();
    compression = in.u32();
    // Skips the image size and the two resolutions, which leaves the reader at offset 32, the
    // colour count.
    in.skip(12);
    colorsUsed = in.u32();
  } else {
    return {};
  }
  // A negative height marks top-down rows, so only its magnitude is checked; the sign stays in the
  // header for Qt to act on.
  if (!in.ok() || !SizeFits(width, std::abs(height)) || bits == 0 || bits > 32) return {};

  // Rebuilt as a BMP file: a BITMAPINFOHEADER or larger, RGBQUAD colours.
  QByteArray header;
  if (headerSize == kCoreHeader) {
    PutU32(header, kInfoHeader);
    PutU32(header, static_cast<quint32>(width));
    PutU32(header, static_cast<quint32>(height));
    PutU16(header, 1);
    PutU16(header, bits);
    // These zeros complete the 40 bytes: no compression, and a colour count that is filled in once
    // the table is built.
    header.append(24, '\0');
  } else {
    ByteReader whole(dib);
    header = whole.bytes(headerSize).toByteArray();
    if (!whole.ok()) return {};
  }
  ByteReader rest(dib);
  rest.skip(headerSize);
  // Only a 40-byte header keeps its channel masks behind it; larger ones contain them. Reading
  // them here also moves `rest` on to the colour table.
  if (headerSize == kInfoHeader && (compression == kBitFields || compression == kAlphaBitFields))
    header += rest.bytes(compression == kBitFields ? 12 : 16).toByteArray();
  // A count of 0 or one too large means the full table, 16 entries at 4 bits. Above 8 bits the
  // table is optional, and at most 256 entries are read.
  const quint32 maxColors = bits <= 8 ? (1u << bits) : 0;
  const quint32 colors = bits <= 8 ? (colorsUsed && colorsUsed < maxColors ? colorsUsed : maxColors)
                                   : std::min<quint32>(colorsUsed, 256);
  // Exactly the rows of pixels, no room for a colour table before them
  // (PowerPoint writes such bitmaps with DIB_RGB_COLORS): the pixels index
  // the logical palette selected.
  const qint64 rows = std::abs(height);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  const qint64 stride = (width * bits + 31) / 32 * 4;
  const bool paletteOnly = colorUsage != kPalColors && bits <= 8 && compression == kRgb && !palette.empty() &&
                           rest.remaining() == stride * rows;
  QByteArray table;
  for (quint32 i = 0; i < colors && rest.ok(); ++i) {
    QRgb c = 0;
    // Nothing is read from `rest` in this case, since all its bytes are pixels.
    if (paletteOnly) {
      c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
    } else if (colorUsage == kPalColors) {
      const quint16 index = rest.u16();
      c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    } else {
      const int b = rest.u8(), g = rest.u8(), r = rest.u8();
      // The 12-byte header goes with 3-byte colours; the others have a fourth, unused byte.
      if (headerSize != kCoreHeader) rest.skip(1);
      c = qRgb(r, g, b);
    }
    PutU32(table, c & 0xFFFFFF);
  }
  if (!rest.ok()) return {};
  // Offset 32 is the colour count. It must match the new table, or the BMP reader would look for a
  // table of another length.
  if (headerSize == kCoreHeader || colorUsage == kPalColors || paletteOnly) {
    // the table is now RGBQUADs of exactly `colors` entries
    for (int i = 0; i < 4; ++i) header[32 + i] = static_cast<char>((colors >> (8 * i)) & 0xFF);
  }
  const QByteArrayView pixels = rest.bytes(rest.remaining());
  // Bits that cannot fill the bitmap mean a bad header: decoding it would
  // still allocate the whole image.
  const bool rle = compression == kRle8 || compression == kRle4;
  // Uncompressed rows must all be present: 100 x 100 at 24 bits needs 300 * 100 = 30000 bytes.
  // Run-length data has no fixed size, so it only has to be plausible for the area. Other
  // compressions are refused.
  if (rle ? width * rows > kMaxRlePixelsPerByte * pixels.size()
          : (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) ||
                stride * rows > pixels.size())
    return {};

  QByteArray file("BM");
  // The file header is 14 bytes, so a 40-byte header with 256 colours puts the pixels at 14 + 40 +
  // 1024 = 1078. Masks count as part of `header`.
  const quint32 offset = 14 + static_cast<quint32>(header.size() + table.size());
  PutU32(file, offset + static_cast<quint32>(pixels.size()));
  PutU32(file, 0);
  PutU32(file, offset);
  file += header;
  file += table;
  file += pixels.toByteArray();
  QBuffer buffer(&file);
  QImageReader reader(&buffer, "bmp");
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

QImage DecodeBitmap16(QByteArrayView bitmap, QRgb zero, QRgb one) {
  ByteReader in(bitmap);
  in.skip(2);
  const int width = in.i16(), height = in.i16(), stride = in.i16();
  const int planes = in.u8(), bits = in.u8();
  if (!in.ok() || planes != 1 || !SizeFits(width, height) || stride <= 0) return {};
  const qint64 needed = qint64{stride} * height;
  // The stride comes from the record, so it must cover a row's bits; otherwise the loops below
  // would read past the row. At 1 bit, 9 pixels need a stride of 2.
  if (in.remaining() < needed || qint64{stride} * 8 < qint64{width} * bits) return {};
  const QByteArrayView data = in.bytes(needed);
  const auto* row0 = reinterpret_cast<const uchar*>(data.data());
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    const uchar* row = row0 + qint64{y} * stride;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        case 1:
          // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
          out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? one : zero;
          break;
        case 24:
          out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        case 32:
          // The fourth byte is ignored; qRgb makes the pixel opaque.
          out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
          break;
        default:
          // Any other depth gives up at the first pixel.
          return {};
      }
    }
  }
  return image;
}

}  // namespace platform::wmf
