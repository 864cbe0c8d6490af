#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "platform/metafile/metafile_error.h"

namespace platform::emf {

// One record of the stream: its type and where the whole record (type and
// size fields included, as its offsets count) lies in the file's bytes.
struct Record {
  quint32 type = 0;
  qsizetype offset = 0;
  qsizetype size = 0;
};

// The parsed structure of an enhanced metafile: the header and the record
// stream, every record's size checked against the buffer. Drawing happens
// elsewhere.
class Document {
 public:
  static std::optional<Document> Parse(const QByteArray& bytes, MetafileError* error);
  // Whether the bytes begin like an enhanced metafile's header.
  static bool LooksLikeEmf(QByteArrayView head);

  const QByteArray& bytes() const { return bytes_; }
  const std::vector<Record>& records() const { return records_; }
  QByteArrayView record(const Record& r) const { return QByteArrayView(bytes_).sliced(r.offset, r.size); }

  // The picture's frame in 0.01 mm (right and bottom exclusive).
  QRect frame() const { return frame_; }
  // The frame in the reference device's pixels, which the records' device
  // units count.
  QRectF deviceFrame() const { return deviceFrame_; }
  // Device pixels per millimetre of the reference device.
  QPointF pixelsPerMm() const { return pixelsPerMm_; }
  int handleCount() const { return handles_; }
  // True when the stream ended inside a record, which was dropped.
  bool truncated() const { return truncated_; }

 private:
  MetafileError ReadHeader();
  MetafileError ReadRecords();

  QByteArray bytes_;
  std::vector<Record> records_;
  QRect frame_;
  QRectF deviceFrame_;
  QPointF pixelsPerMm_;
  int handles_ = 0;
  bool truncated_ = false;
};

}  // namespace platform::emf
