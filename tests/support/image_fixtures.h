#pragma once

// Image files of the formats Qt's readers decode, made here so the tests do
// not depend on sample files: each picture is red on its left half and blue
// on its right, so a turn or a reduction shows in its pixels.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QtEndian>
#include <vector>

namespace testing_support {

inline QImage HalvesImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::red);
  QPainter(&image).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                            Qt::blue);
  return image;
}

// The image as a file of a format Qt writes (png, jpeg, webp, tiff).
inline QByteArray Encoded(const QImage& image, const char* format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(95);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// An uncompressed true-colour TGA of the first version: no footer.
inline QByteArray TgaVersion1(const QImage& image) {
  QByteArray bytes(18, '\0');
  bytes[2] = 2;  // uncompressed true colour
  qToLittleEndian<quint16>(image.width(), bytes.data() + 12);
  qToLittleEndian<quint16>(image.height(), bytes.data() + 14);
  bytes[16] = 24;
  bytes[17] = 0x20;  // rows from the top
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      bytes.append(static_cast<char>(qBlue(p)))
          .append(static_cast<char>(qGreen(p)))
          .append(static_cast<char>(qRed(p)));
    }
  return bytes;
}

inline QByteArray HalvesSvg(QSize size) {
  return QStringLiteral(
             "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
             "<rect width=\"%1\" height=\"%2\" fill=\"#f00\"/><rect x=\"%3\" width=\"%3\" height=\"%2\" "
             "fill=\"#00f\"/></svg>")
      .arg(size.width())
      .arg(size.height())
      .arg(size.width() / 2)
      .toUtf8();
}

// The bytes gzipped, by the system's gzip (Essential on Debian).
inline QByteArray Gzipped(const QByteArray& bytes) {
  QProcess gzip;
  gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
  gzip.write(bytes);
  gzip.closeWriteChannel();
  gzip.waitForFinished();
  return gzip.readAllStandardOutput();
}

// A PDF of two pages of `points` each: the first in halves, the second green.
inline QByteArray HalvesPdf(QSizeF points) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect page(0, 0, writer.width(), writer.height());
    painter.fillRect(page, Qt::red);
    painter.fillRect(page.adjusted(page.width() / 2, 0, 0, 0), Qt::blue);
    writer.newPage();
    painter.fillRect(page, Qt::green);
  }
  return bytes;
}

// An animated GIF of 4 × 2 pixels: a red frame, then a blue one, 0.1 s each,
// looping. The image data is written as literal codes with a clear code after
// every two, so every code stays 3 bits wide.
inline QByteArray RedBlueGif() {
  QByteArray gif("GIF89a\x04\x00\x02\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF", 19);
  gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int colour : {0, 1}) {
    gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);           // 10/100 s
    gif.append("\x2C\x00\x00\x00\x00\x04\x00\x02\x00\x00", 10);  // the whole 4 × 2
    std::vector<int> codes;
    for (int pair = 0; pair < 4; ++pair) codes.insert(codes.end(), {4, colour, colour});
    codes.push_back(5);
    QByteArray data;
    unsigned bits = 0;
    int count = 0;
    for (int code : codes) {
      bits |= static_cast<unsigned>(code) << count;
      count += 3;
      for (; count >= 8; count -= 8, bits >>= 8) data.append(static_cast<char>(bits & 0xFF));
    }
    if (count > 0) data.append(static_cast<char>(bits & 0xFF));
    gif.append('\x02').append(static_cast<char>(data.size())).append(data).append('\0');
  }
  return gif.append('\x3B');
}

// A JPEG with an EXIF orientation (6: the stored picture is turned 90° right to be shown).
inline QByteArray WithExifOrientation(QByteArray jpeg, int orientation) {
  QByteArray app1(
      "\xFF\xE1\x00\x22"
      "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0",
      36);
  app1[29] = static_cast<char>(orientation);
  return jpeg.insert(2, app1);
}

// The JPEG with the size its frame header claims changed.
inline QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
  for (qsizetype at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<quint8>(jpeg[at + 1]);
    if (marker == 0xC0 || marker == 0xC2) {
      qToBigEndian<quint16>(height, jpeg.data() + at + 5);
      qToBigEndian<quint16>(width, jpeg.data() + at + 7);
      break;
    }
    at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
  }
  return jpeg;
}

}  // namespace testing_support
