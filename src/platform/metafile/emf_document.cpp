/*
 * Turns the bytes of an enhanced metafile into a Document, or into an error and no Document. Parse
 * stores the bytes, ReadHeader checks the header and derives the frame and the device scale, and
 * only then does ReadRecords walk the stream and note where the records lie. Their contents stay
 * unread here; records_ holds offsets into bytes_.
 */
#include "platform/metafile/emf_document.h"

#include <algorithm>

#include "platform/metafile/emf_records.h"
#include "platform/metafile/wmf_bytes.h"

namespace platform::emf {
namespace {

constexpr quint32 kSignature = 0x464D4520;  // " EMF"
constexpr qsizetype kMinHeader = 88;
constexpr qsizetype kRecordHeader = 8;
constexpr double kScreenPixelsPerMm = 96 / 25.4;
constexpr int kMaxHandles = 65535;

QRect ReadRect(wmf::ByteReader& in) {
  const int l = in.i32(), t = in.i32(), r = in.i32(), b = in.i32();
  return QRect(QPoint(l, t), QPoint(r, b));
}

}  // namespace

bool Document::LooksLikeEmf(QByteArrayView head) {
  wmf::ByteReader in(head);
  const quint32 type = in.u32();
  // 4 bytes of type plus these 36 put the reader at byte 40, where ReadHeader also finds the
  // signature.
  in.skip(36);
  return type == kHeader && in.u32() == kSignature && in.ok();
}

std::optional<Document> Document::Parse(const QByteArray& bytes, MetafileError* error) {
  Document doc;
  doc.bytes_ = bytes;
  const MetafileError e = doc.ReadHeader();
  if (error) *error = e;
  if (e != MetafileError::kNone) return std::nullopt;
  return doc;
}

MetafileError Document::ReadHeader() {
  wmf::ByteReader in(bytes_);
  const quint32 type = in.u32(), size = in.u32();
  const QRect bounds = ReadRect(in);
  const QRect frame = ReadRect(in);
  const quint32 signature = in.u32();
  in.skip(12);  // version, bytes, records
  const int handles = in.u16();
  in.skip(14);  // reserved, description, palette entries
  const int deviceW = in.i32(), deviceH = in.i32(), mmW = in.i32(), mmH = in.i32();
  if (!in.ok()) return MetafileError::kTooShort;
  if (type != kHeader || signature != kSignature || size < kMinHeader) return MetafileError::kBadHeader;
  if (size > static_cast<quint64>(bytes_.size())) return MetafileError::kTooShort;
  handles_ = std::clamp(handles, 1, kMaxHandles);
  pixelsPerMm_ = QPointF(deviceW > 0 && mmW > 0 ? double(deviceW) / mmW : kScreenPixelsPerMm,
                         deviceH > 0 && mmH > 0 ? double(deviceH) / mmH : kScreenPixelsPerMm);
  // rclFrame's corners are both inside the picture, as rclBounds' are.
  const qint64 fw = qint64{frame.right()} - frame.left(), fh = qint64{frame.bottom()} - frame.top();
  // The limit makes the casts to int fit. A frame 10000 wide is 100 mm, which at 4 pixels per mm
  // gives a deviceFrame_ 400 wide.
  if (fw > 0 && fh > 0 && fw < (1 << 30) && fh < (1 << 30)) {
    frame_ = QRect(frame.left(), frame.top(), static_cast<int>(fw), static_cast<int>(fh));
    deviceFrame_ = QRectF(frame.left() * pixelsPerMm_.x() / 100, frame.top() * pixelsPerMm_.y() / 100,
                          fw * pixelsPerMm_.x() / 100, fh * pixelsPerMm_.y() / 100);
  } else {
    // No frame: the bounds, in device pixels, stand for it.
    const qint64 bw = qint64{bounds.right()} - bounds.left() + 1,
                 bh = qint64{bounds.bottom()} - bounds.top() + 1;
    if (bw <= 1 || bh <= 1 || bw >= (1 << 24) || bh >= (1 << 24)) return MetafileError::kNoSize;
    deviceFrame_ = QRectF(bounds.left(), bounds.top(), double(bw), double(bh));
    frame_ =
        QRect(qRound(bounds.left() * 100 / pixelsPerMm_.x()), qRound(bounds.top() * 100 / pixelsPerMm_.y()),
              qRound(double(bw) * 100 / pixelsPerMm_.x()), qRound(double(bh) * 100 / pixelsPerMm_.y()));
  }
  // A tiny picture can round to a width or height of 0, and Player's constructor divides by the
  // device frame's size.
  if (frame_.width() <= 0 || frame_.height() <= 0 || deviceFrame_.isEmpty()) return MetafileError::kNoSize;
  return ReadRecords();
}

MetafileError Document::ReadRecords() {
  qsizetype pos = 0;
  while (bytes_.size() - pos >= kRecordHeader) {
    wmf::ByteReader in(QByteArrayView(bytes_).sliced(pos, kRecordHeader));
    const quint32 type = in.u32(), size = in.u32();
    // A size of 0 would leave pos where it is and loop for ever.
    if (size < kRecordHeader) return MetafileError::kBadRecord;
    if (size > static_cast<quint64>(bytes_.size() - pos)) {
      truncated_ = true;  // a cut-off file: keep the records before the cut
      return MetafileError::kNone;
    }
    if (type == kEof) return MetafileError::kNone;
    // The header at position 0 was read by ReadHeader and is not listed.
    if (pos > 0) records_.push_back({type, pos, static_cast<qsizetype>(size)});
    // Records start on 4-byte boundaries: a size of 10 advances pos by 12. After the last record
    // pos may pass the end by up to 3 bytes, which makes the difference in the loop condition
    // negative and ends the loop.
    pos += static_cast<qsizetype>((size + 3) & ~3u);
  }
  truncated_ = pos < bytes_.size();
  return MetafileError::kNone;
}

}  // namespace platform::emf
