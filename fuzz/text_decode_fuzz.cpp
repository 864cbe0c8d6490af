// Any bytes decode to some text without reading outside them, and that text
// encodes back (or is reported as not encodable) without failing.
#include <cstddef>
#include <cstdint>

#include "platform/text/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const platform::DecodedText decoded = platform::DecodeText(bytes);
  (void)platform::EncodeText(decoded.text, decoded.encoding);
  return 0;
}
