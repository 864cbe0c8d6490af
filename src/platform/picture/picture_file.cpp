/*
 * Turns a file or a byte array into a picture by looking at its first bytes and handing the data
 * to the matching reader. Both entry points wrap their source in a QIODevice and share DecodeFrom,
 * where every failure to decode ends as the same invalid picture error. DecodesQuickly repeats the
 * same order of tests without decoding, so a kind added to one needs adding to the other.
 */
#include "platform/picture/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "platform/core/error.h"
#include "platform/core/host_file.h"
#include "platform/picture/icon_reader.h"
#include "platform/picture/image_decoder.h"
#include "platform/picture/image_formats.h"

namespace platform {

namespace {

Error InvalidPicture() { return Error(kErrInvalidPicture, QStringLiteral("Invalid picture")); }

// A placeable metafile's key, or the header of a plain one: type 1 (memory)
// or 2 (disk), nine 16-bit words long.
bool IsMetafileHead(const QByteArray& head) {
  // Compares for equality, so the caller must pass exactly the first four bytes; a longer head
  // never matches.
  if (head == QByteArrayView("\xD7\xCD\xC6\x9A", 4)) return true;
  return (head.startsWith(QByteArrayView("\1\0", 2)) || head.startsWith(QByteArrayView("\2\0", 2))) &&
         head.mid(2) == QByteArrayView("\x09\0", 2);
}

Picture DecodeFrom(QIODevice& device, const QString& fileName, QSize bound,
                   const std::atomic<bool>* cancelled) {
  // Peeking leaves the position at the start, so that the readers below still get the signature as
  // part of the data.
  const QByteArray head = device.peek(kImageHeadSize);
  if (head.startsWith("BM")) {
    QImageReader reader(&device, "bmp");
    reader.setAllocationLimit(kPictureMemoryLimitMb);
    QImage image = reader.read();
    // Reached also when the image would need more than the allocation limit, as the reader then
    // returns a null image.
    if (image.isNull()) throw InvalidPicture();
    return Picture::FromBitmap(std::move(image));
  }
  if (head.startsWith(QByteArrayView("\0\0\1\0", 4))) {
    QImage image = ReadIcon(device.readAll());
    if (image.isNull()) throw InvalidPicture();
    return Picture::FromIcon(std::move(image));
  }
  if (IsMetafileHead(head.left(4))) {
    std::optional<Metafile> metafile = Metafile::Load(device.readAll());
    if (!metafile) throw InvalidPicture();
    return Picture::FromMetafile(std::move(*metafile));
  }
  // Asked last, since this is where the file name can decide: content matching a signature above
  // is never taken for a TGA.
  const QByteArray format = ImageFormatOf(head, fileName);
  if (format.isEmpty()) throw InvalidPicture();
  return DecodeImage(device.readAll(), format, bound, cancelled);
}

}  // namespace

Picture LoadPictureFile(const QString& hostPath, QSize bound, const std::atomic<bool>* cancelled) {
  QFile file(hostPath);
  OpenHostFileForReading(file);
  // No file this large decodes within the limit; do not even read it.
  if (file.size() > qint64{kPictureMemoryLimitMb} * 1024 * 1024) throw InvalidPicture();
  return DecodeFrom(file, hostPath, bound, cancelled);
}

bool DecodesQuickly(const QString& hostPath) {
  QFile file(hostPath);
  try {
    OpenHostFileForReading(file);
  } catch (const Error&) {
    // Loading a file that cannot be opened fails at once too, so there is no wait to avoid.
    return true;
  }
  const QByteArray head = file.peek(kImageHeadSize);
  if (head.startsWith("BM") || head.startsWith(QByteArrayView("\0\0\1\0", 4)) || IsMetafileHead(head.left(4)))
    return true;
  const QByteArray format = ImageFormatOf(head, hostPath);
  if (format.isEmpty()) return true;
  if (format == "svg" || format == "svgz" || format == "pdf") return false;
  // Judged by the file's length, not its header: up to 262,144 × 4 bytes, 1 MB, counts as quick.
  if (format == "tga") return file.size() <= qint64{kQuickPixels} * 4;
  QImageReader reader(&file, format);
  const QSize size = reader.size();
  // An image whose header gives no size counts as slow. The product is taken in 64 bits because
  // 65536 × 65536 would overflow an int; 512 × 512 is just within the limit.
  return size.isValid() && qint64{size.width()} * size.height() <= kQuickPixels;
}

Picture DecodePicture(const QByteArray& bytes, const QString& fileName, QSize bound) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // No cancel flag is passed, so this decode runs to its end.
  return DecodeFrom(buffer, fileName, bound, nullptr);
}

}  // namespace platform
