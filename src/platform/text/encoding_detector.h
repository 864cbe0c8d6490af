#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "platform/core/encoding/iconv_codec.h"
#include "platform/text/text_codec.h"

namespace platform {

// The encoding of a byte text that has no byte-order mark and no zero byte.
// 7-bit text is ISO-2022-JP by its escapes, else the system's. Otherwise each
// reading that decodes strictly, of CP932, EUC-JP and UTF-8, is weighed as
// Japanese writing, valid UTF-8 counting for UTF-8 (bytes of other encodings
// rarely are), and the most plausible one wins, CP932 before UTF-8 before
// EUC-JP when they weigh the same. A longer reading without a single kana
// gives way to a Chinese or Korean encoding that uchardet names. When no
// reading decodes, uchardet's answer stands (Shift-JIS as CP932), and CP932
// when it is unsure.
struct Detection {
  TextEncoding encoding;
  std::optional<QString> text = std::nullopt;  // the bytes' text, when the detector decoded them on the way
};
Detection DetectEncoding(QByteArrayView bytes, InputEnd end);

}  // namespace platform
