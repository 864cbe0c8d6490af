/*
 * Picks one image out of an icon file: the one nearest to 32 by 32 pixels, and among equally near
 * ones the deepest in colour. Qt decodes the images, while the colour depth is read from the raw
 * bytes. The result is a null image if none can be decoded.
 */
#include "platform/picture/icon_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <limits>

#include "platform/picture/picture_file.h"

namespace platform {

namespace {

constexpr qsizetype kDirectoryStart = 6;
constexpr qsizetype kEntrySize = 16;

// Reads outside the data give 0, so a bad offset in the file ends as a depth of 0.
quint32 ReadLittle32(const QByteArray& bytes, qsizetype at) {
  return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}
quint16 ReadLittle16(const QByteArray& bytes, qsizetype at) {
  return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}
quint8 ReadByte(const QByteArray& bytes, qsizetype at) {
  return at >= 0 && at < bytes.size() ? static_cast<quint8>(bytes[at]) : 0;
}

// Bits per pixel of an icon image: from the image itself (the PNG's header
// or the bitmap's), which the directory does not always tell right.
int BitsPerPixel(const QByteArray& bytes, int index) {
  const qsizetype entry = kDirectoryStart + index * kEntrySize;
  const qsizetype image = static_cast<qsizetype>(ReadLittle32(bytes, entry + 12));
  // The PNG's depth and colour type sit at bytes 24 and 25: depth 8 with type 6 gives 8 * 4 = 32
  // bits.
  if (bytes.mid(image, 8) == QByteArrayLiteral("\x89PNG\r\n\x1a\n")) {
    const int depth = ReadByte(bytes, image + 24);
    static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by PNG colour type
    const int type = ReadByte(bytes, image + 25);
    return type < 7 ? depth * kChannels[type] : 0;
  }
  const quint32 headerSize = ReadLittle32(bytes, image);
  if (headerSize == 12) return ReadLittle16(bytes, image + 10);
  if (headerSize >= 16) return ReadLittle16(bytes, image + 14);
  return ReadLittle16(bytes, entry + 6);
}

}  // namespace

QImage ReadIcon(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  reader.setAllocationLimit(kPictureMemoryLimitMb);

  // Pixels of four bytes that fit the memory limit.
  qint64 budget = qint64{kPictureMemoryLimitMb} * 1024 * 1024 / 4;
  QImage best;
  int bestDistance = std::numeric_limits<int>::max();
  int bestBits = -1;
  const int count = reader.imageCount();
  // The budget covers all decoded images together, unlike the reader's limit for each one.
  for (int i = 0; i < count && budget > 0; ++i) {
    if (!reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (image.isNull()) continue;
    budget -= qint64{image.width()} * image.height();
    const int distance = std::abs(image.width() - 32) + std::abs(image.height() - 32);
    const int bits = BitsPerPixel(bytes, i);
    // 16 by 16 and 48 by 48 are both at distance 32, so depth decides; on a full tie the earlier
    // image stays.
    if (distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
      best = image;
      bestDistance = distance;
      bestBits = bits;
    }
  }
  return best;
}

}  // namespace platform
