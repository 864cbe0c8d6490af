#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace platform::wmf {

// Little-endian reader over a byte range that never reads outside it. A read
// past the end yields 0 and clears ok(); callers read a record's fields and
// then check ok() once before acting on them.
class ByteReader {
 public:
  explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  qsizetype pos() const { return pos_; }
  qsizetype remaining() const { return bytes_.size() - pos_; }

  quint8 u8() { return static_cast<quint8>(Take(1) ? bytes_[pos_ - 1] : 0); }
  quint16 u16() { return Take(2) ? static_cast<quint16>(At(pos_ - 2) | (At(pos_ - 1) << 8)) : 0; }
  qint16 i16() { return static_cast<qint16>(u16()); }
  quint32 u32() {
    const quint32 lo = u16();
    return lo | (static_cast<quint32>(u16()) << 16);
  }
  qint32 i32() { return static_cast<qint32>(u32()); }

  // The next n bytes (empty and !ok() when fewer remain or n is negative).
  QByteArrayView bytes(qsizetype n) { return Take(n) ? bytes_.sliced(pos_ - n, n) : QByteArrayView(); }
  void skip(qsizetype n) { Take(n); }

 private:
  quint32 At(qsizetype i) const { return static_cast<quint8>(bytes_[i]); }
  bool Take(qsizetype n) {
    if (!ok_ || n < 0 || n > remaining()) {
      ok_ = false;
      return false;
    }
    pos_ += n;
    return true;
  }

  QByteArrayView bytes_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

}  // namespace platform::wmf
