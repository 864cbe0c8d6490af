// Any bytes decode to some text without reading outside them, detected or in
// an encoding chosen by hand (picked by the first byte), and that text
// encodes back (or is reported as not encodable) without failing.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/text/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const platform::DecodedText decoded = platform::DecodeText(bytes);
  (void)platform::EncodeText(decoded.text, decoded.encoding);
  static const std::array<QByteArray, 6> kChoices = {"CP932", "EUC-JP",   "ISO-2022-JP-3",
                                                     "UTF-8", "UTF-16LE", "UTF-16BE"};
  if (size == 0) return 0;
  const platform::DecodedText chosen =
      platform::DecodeText(bytes.sliced(1), kChoices[data[0] % kChoices.size()]);
  (void)platform::EncodeText(chosen.text, chosen.encoding);
  return 0;
}
