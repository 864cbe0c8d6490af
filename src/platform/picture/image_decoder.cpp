#include "platform/picture/image_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <mutex>
#include <vector>

#include "platform/core/error.h"
#include "platform/picture/picture_file.h"

namespace platform {

namespace {

Error InvalidPicture() { return Error(kErrInvalidPicture, QStringLiteral("Invalid picture")); }

// A buffer whose reads fail once `cancelled` turns true.
class CancellableBuffer : public QBuffer {
 public:
  CancellableBuffer(QByteArray* bytes, const std::atomic<bool>* cancelled)
      : QBuffer(bytes), cancelled_(cancelled) {}

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (cancelled_ && cancelled_->load(std::memory_order_relaxed)) return -1;
    return QBuffer::readData(data, maxSize);
  }

 private:
  const std::atomic<bool>* cancelled_;
};

// Whether an uncompressed TGA (colour-mapped, true-colour or grey) holds all
// the pixels its header claims: Qt's reader shows the missing ones as
// transparent, so a cut file would show as an empty picture.
bool TgaHoldsItsPixels(const QByteArray& bytes) {
  if (bytes.size() < 18) return false;
  const auto byteAt = [&](int at) { return static_cast<quint8>(bytes[at]); };
  const int type = byteAt(2);
  if (type < 1 || type > 3) return true;  // compressed: left to the reader
  const qint64 colourMap = qint64{qFromLittleEndian<quint16>(bytes.constData() + 5)} * ((byteAt(7) + 7) / 8);
  const qint64 pixels = qint64{qFromLittleEndian<quint16>(bytes.constData() + 12)} *
                        qFromLittleEndian<quint16>(bytes.constData() + 14) * ((byteAt(16) + 7) / 8);
  return bytes.size() >= 18 + byteAt(0) + (byteAt(1) ? colourMap : 0) + pixels;
}

// Qt's TGA reader takes only files with the version 2 footer; older files
// lack it but are the same otherwise. An empty footer says so.
void AddTgaFooter(QByteArray& bytes) {
  static constexpr QByteArrayView kSignature("TRUEVISION-XFILE.\0", 18);
  if (bytes.size() >= 44 && QByteArrayView(bytes).last(18) == kSignature) return;
  bytes.append(8, '\0');
  bytes.append(kSignature.data(), kSignature.size());
}

// A PDF page is drawn on paper: its transparent parts are white.
QImage OnWhite(const QImage& page) {
  QImage out(page.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, page);
  return out;
}

// The size to decode at: the shown size (turned as the EXIF orientation
// turns it) fitted into the bound, in the file's own orientation.
QSize DecodeSize(QSize stored, bool turned, QSize bound) {
  if (!bound.isValid() || bound.isEmpty()) return stored;
  QSize shown = turned ? stored.transposed() : stored;
  if (shown.width() <= bound.width() && shown.height() <= bound.height()) return stored;
  shown = shown.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  return turned ? shown.transposed() : shown;
}

}  // namespace

qint64 JpegCoefficientBytes(const QByteArray& bytes) {
  const auto byteAt = [&](qsizetype at) { return at < bytes.size() ? static_cast<quint8>(bytes[at]) : 0; };
  const auto wordAt = [&](qsizetype at) { return byteAt(at) << 8 | byteAt(at + 1); };
  struct Sampling {
    int h, v;
  };
  std::vector<Sampling> components;
  int width = 0;
  int height = 0;
  bool progressive = false;
  qsizetype at = 2;
  while (at + 4 <= bytes.size()) {
    if (byteAt(at) != 0xFF) return 0;
    const int marker = byteAt(at + 1);
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      at += 2;
      continue;
    }
    const int length = wordAt(at + 2);
    if (length < 2) return 0;
    const qsizetype body = at + 4;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      height = wordAt(body + 1);
      width = wordAt(body + 3);
      components.clear();
      for (int i = 0, n = byteAt(body + 5); i < n; ++i) {
        const int factors = byteAt(body + 6 + 3 * i + 1);
        components.push_back({std::max(1, factors >> 4), std::max(1, factors & 15)});
      }
    } else if (marker == 0xDA) {  // the first scan
      if (components.empty() || width == 0 || height == 0) return 0;
      if (!progressive && byteAt(body) >= static_cast<int>(components.size())) return 0;
      int hMax = 1;
      int vMax = 1;
      for (const Sampling& c : components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
      }
      qint64 total = 0;
      for (const Sampling& c : components) {
        const qint64 columns = (qint64{width} * c.h + hMax - 1) / hMax;
        const qint64 rows = (qint64{height} * c.v + vMax - 1) / vMax;
        total += ((columns + 7) / 8) * ((rows + 7) / 8) * 64 * 2;  // 64 16-bit coefficients a block
      }
      return total;
    }
    at += 2 + length;
  }
  return 0;
}

Picture DecodeImage(QByteArray bytes, const QByteArray& format, QSize bound,
                    const std::atomic<bool>* cancelled) {
  static std::once_flag limitSet;
  std::call_once(limitSet, [] { QImageReader::setAllocationLimit(kPictureMemoryLimitMb); });
  if (format == "tga") {
    if (!TgaHoldsItsPixels(bytes)) throw InvalidPicture();
    AddTgaFooter(bytes);
  }
  if (format == "jpeg" && JpegCoefficientBytes(bytes) > qint64{kDecodeScratchLimitMb} * 1024 * 1024)
    throw InvalidPicture();

  CancellableBuffer buffer(&bytes, cancelled);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(true);
  const bool pdf = format == "pdf";
  QSize size = reader.size();
  if (pdf && size.isValid())
    size = (QSizeF(size) * (96.0 / 72.0)).toSize();  // the reader's size is in points
  const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
  const QSize decodeSize = size.isValid() ? DecodeSize(size, turned, bound) : size;
  const bool reduced = reader.supportsOption(QImageIOHandler::ScaledSize);
  if (reduced && (pdf || decodeSize != size)) reader.setScaledSize(decodeSize);
  const bool animated = reader.supportsAnimation() && reader.imageCount() > 1;

  QImage image = reader.read();
  if (image.isNull() || (cancelled && cancelled->load())) throw InvalidPicture();
  if (pdf) image = OnWhite(image);
  // A reader that cannot decode reduced gave the whole image: reduced here.
  const QSize shown = turned ? decodeSize.transposed() : decodeSize;
  if (!animated && decodeSize.isValid() && (image.width() > shown.width() || image.height() > shown.height()))
    image = image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (!animated) return Picture::FromBitmap(std::move(image));
  buffer.close();
  Picture::Animation animation{bytes, format, decodeSize.isValid() ? shown : image.size()};
  if (image.size() != animation.size)
    image = image.scaled(animation.size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return Picture::FromAnimation(std::move(image), std::move(animation));
}

}  // namespace platform
