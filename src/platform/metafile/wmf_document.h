#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <optional>
#include <vector>

#include "platform/metafile/metafile_error.h"

namespace platform::wmf {

// One record of the stream: its function number and where its parameters lie
// in the file's bytes.
struct Record {
  quint16 function = 0;
  qsizetype offset = 0;
  qsizetype size = 0;
};

// The parsed structure of a Windows metafile: the headers and the record
// stream, every record's length checked against the buffer. Drawing happens
// elsewhere; this only says what is in the file and how large the picture is.
class Document {
 public:
  static std::optional<Document> Parse(const QByteArray& bytes, MetafileError* error);

  const QByteArray& bytes() const { return bytes_; }
  const std::vector<Record>& records() const { return records_; }
  QByteArrayView params(const Record& r) const { return QByteArrayView(bytes_).sliced(r.offset, r.size); }

  // The logical rectangle the picture covers: the placeable header's box, or
  // the first window origin and extent of the stream, or (with neither) the
  // area the drawing records reach.
  QPoint frameOrigin() const { return frameOrigin_; }
  // The frame's extent in logical units; negative where the axis runs up or left.
  QPoint frameExtent() const { return frameExtent_; }
  // Logical units per inch of the frame: the placeable header's; without one
  // 96, or 1440 for frames of 1024 x 1024 units and more.
  int unitsPerInch() const { return unitsPerInch_; }
  // Size of the object table the header declares.
  int objectCount() const { return objectCount_; }
  // True when the stream ended inside a record, which was dropped.
  bool truncated() const { return truncated_; }

 private:
  MetafileError ReadRecords(qsizetype start);
  void FindFrame();

  QByteArray bytes_;
  std::vector<Record> records_;
  QPoint frameOrigin_, frameExtent_;
  int unitsPerInch_ = 0;
  bool placeable_ = false;
  int objectCount_ = 0;
  bool truncated_ = false;
};

}  // namespace platform::wmf
