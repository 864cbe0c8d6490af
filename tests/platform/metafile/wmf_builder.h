#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>

namespace testing_support {

// Builds a Windows metafile record by record: parameters are 16-bit words in
// file order; byte strings are padded to whole words. bytes() adds the
// headers and the end record.
class WmfBuilder {
 public:
  // With a placeable header of the given frame and units per inch.
  WmfBuilder& Placeable(int left, int top, int right, int bottom, int inch) {
    placeable_.clear();
    Put(placeable_, 0xCDD7);
    Put(placeable_, 0x9AC6);
    for (int v : {0, left, top, right, bottom, inch, 0, 0}) Put(placeable_, v);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
      sum ^= static_cast<quint16>(static_cast<quint8>(placeable_[i]) | static_cast<quint8>(placeable_[i + 1])
                                                                           << 8);
    Put(placeable_, sum);
    return *this;
  }
  WmfBuilder& Objects(int count) {
    objects_ = count;
    return *this;
  }
  WmfBuilder& Record(quint16 function, std::initializer_list<int> words, const QByteArray& tail = {}) {
    QByteArray params;
    for (int w : words) Put(params, w);
    params += tail;
    if (params.size() % 2) params += '\0';
    return Raw(static_cast<quint32>(3 + params.size() / 2), function, params);
  }
  // A record with an explicit size field, for malformed streams.
  WmfBuilder& Raw(quint32 sizeWords, quint16 function, const QByteArray& params) {
    Put(records_, static_cast<int>(sizeWords & 0xFFFF));
    Put(records_, static_cast<int>(sizeWords >> 16));
    Put(records_, function);
    records_ += params;
    return *this;
  }
  QByteArray bytes(bool withEof = true) const {
    QByteArray body = records_;
    if (withEof) {
      for (int w : {3, 0, 0}) Put(body, w);
    }
    QByteArray header;
    const int words = 9 + static_cast<int>(body.size() / 2);
    for (int v : {1, 9, 0x0300, words & 0xFFFF, words >> 16, objects_, 0, 0, 0}) Put(header, v);
    return placeable_ + header + body;
  }

 private:
  static void Put(QByteArray& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  }
  QByteArray placeable_, records_;
  int objects_ = 8;
};

}  // namespace testing_support
