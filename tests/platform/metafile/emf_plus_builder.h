#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>

#include "emf_builder.h"

namespace testing_support {

// Builds the EMF+ records of one EMR_COMMENT: parameters are 32-bit values
// (floats through EmfBuilder::Float), optionally followed by raw bytes.
class EmfPlusBuilder {
 public:
  // The EmfPlusHeader: `dual` is the flag saying the EMF records draw the
  // picture too; 96 dpi.
  EmfPlusBuilder& Header(bool dual) { return Record(0x4001, dual ? 1 : 0, {0xDBC01002, 1, 96, 96}); }
  EmfPlusBuilder& Record(quint16 type, quint16 flags, std::initializer_list<qint64> values,
                         const QByteArray& tail = {}) {
    QByteArray data;
    for (qint64 v : values) Put(data, static_cast<quint32>(v), 4);
    data += tail;
    while (data.size() % 4) data += '\0';
    Put(records_, type, 2);
    Put(records_, flags, 2);
    Put(records_, static_cast<quint32>(12 + data.size()), 4);
    Put(records_, static_cast<quint32>(data.size()), 4);
    records_ += data;
    return *this;
  }
  // The comment's parameters: its size, "EMF+" and the records.
  QByteArray comment() const {
    QByteArray c;
    Put(c, static_cast<quint32>(4 + records_.size()), 4);
    Put(c, 0x2B464D45, 4);
    return c + records_;
  }
  // Adds the comment to `emf` and starts the next one empty.
  EmfPlusBuilder& AddTo(EmfBuilder& emf) {
    emf.Raw(70, comment());
    records_.clear();
    return *this;
  }

 private:
  static void Put(QByteArray& out, quint32 v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  QByteArray records_;
};

}  // namespace testing_support
