#pragma once

#include <QByteArrayView>

#include "platform/text/text_codec.h"

namespace platform {

// The encoding of a byte text that has no byte-order mark and no zero byte:
// ISO-2022-JP by its escapes, UTF-8 when valid, else the detector's answer
// (Shift-JIS as CP932), CP932 when it is unsure or names a single-byte
// encoding although the bytes decode strictly as CP932.
TextEncoding DetectEncoding(QByteArrayView bytes);

}  // namespace platform
