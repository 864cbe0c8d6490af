#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

#include "platform/core/encoding/iconv_codec.h"

namespace platform {

// The profile files' CP932 (the NEC and IBM extensions and half-width
// katakana included), strictly: a byte sequence that is not valid CP932, a
// line that ends inside a character, or a character CP932 cannot hold gives
// no result instead of a replaced one.

inline std::optional<QString> DecodeCp932(QByteArrayView bytes) {
  return IconvDecodeStrictly(QByteArrayLiteral("CP932"), bytes, InputEnd::kComplete);
}
inline bool IsValidCp932(QByteArrayView bytes) { return DecodeCp932(bytes).has_value(); }
inline std::optional<QByteArray> EncodeCp932(QStringView text) {
  return IconvEncode(QByteArrayLiteral("CP932"), text);
}

}  // namespace platform
