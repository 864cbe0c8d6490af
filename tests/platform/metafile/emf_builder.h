#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <bit>
#include <initializer_list>

namespace testing_support {

// Builds an enhanced metafile record by record: parameters are 32-bit values
// in file order, optionally followed by raw bytes (padded to whole values).
// bytes() adds the header (with the frame and reference device given) and the
// end record.
class EmfBuilder {
 public:
  // A frame in 0.01 mm (written with its right and bottom edges as the
  // corners) on a device of `device` pixels over `millimetres`.
  explicit EmfBuilder(QRect frame = QRect(0, 0, 2540, 2540), QSize device = QSize(1000, 1000),
                      QSize millimetres = QSize(254, 254))
      : frame_(frame), device_(device), mm_(millimetres) {}

  EmfBuilder& Bounds(QRect bounds) {
    bounds_ = bounds;
    return *this;
  }
  EmfBuilder& Record(quint32 type, std::initializer_list<qint64> values, const QByteArray& tail = {}) {
    QByteArray params;
    for (qint64 v : values) Put(params, static_cast<quint32>(v));
    return Raw(type, params + tail);
  }
  // A record of exactly these parameter bytes, padded to a multiple of four.
  EmfBuilder& Raw(quint32 type, QByteArray params) {
    while (params.size() % 4) params += '\0';
    return RawSized(type, static_cast<quint32>(8 + params.size()), params);
  }
  // A record with an explicit size field, for malformed streams.
  EmfBuilder& RawSized(quint32 type, quint32 size, const QByteArray& params) {
    Put(records_, type);
    Put(records_, size);
    records_ += params;
    ++count_;
    return *this;
  }
  QByteArray bytes(bool withEof = true) const {
    QByteArray body = records_;
    if (withEof)
      for (quint32 v : {14u, 20u, 0u, 0u, 20u}) Put(body, v);
    QByteArray header;
    const QRect b = bounds_.isNull() ? QRect(0, 0, device_.width() / 10, device_.height() / 10) : bounds_;
    for (qint64 v : {qint64{1},
                     qint64{88},
                     qint64{b.left()},
                     qint64{b.top()},
                     qint64{b.right()},
                     qint64{b.bottom()},
                     qint64{frame_.left()},
                     qint64{frame_.top()},
                     qint64{frame_.left() + frame_.width()},
                     qint64{frame_.top() + frame_.height()},
                     qint64{0x464D4520},
                     qint64{0x10000},
                     qint64{88 + body.size()},
                     qint64{count_ + 2},
                     qint64{handles_},
                     qint64{0},
                     qint64{0},
                     qint64{0},
                     qint64{device_.width()},
                     qint64{device_.height()},
                     qint64{mm_.width()},
                     qint64{mm_.height()}})
      Put(header, static_cast<quint32>(v));
    return header + body;
  }
  static quint32 Float(float f) { return std::bit_cast<quint32>(f); }
  static quint32 Rgb(int r, int g, int b) { return static_cast<quint32>(r | (g << 8) | (b << 16)); }

 private:
  static void Put(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  QRect frame_, bounds_;
  QSize device_, mm_;
  QByteArray records_;
  int count_ = 0;
  int handles_ = 16;
};

}  // namespace testing_support
