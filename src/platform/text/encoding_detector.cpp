#include "platform/text/encoding_detector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/core/iconv_codec.h"

namespace platform {

namespace {

// glibc's ISO-2022-JP knows neither half-width katakana (ESC ( I) nor
// JIS X 0213; its ISO-2022-JP-3 reads and writes plain ISO-2022-JP alike.
const QByteArray kIso2022Jp = QByteArrayLiteral("ISO-2022-JP-3");

bool IsSevenBitIso2022Jp(QByteArrayView bytes) {
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return false;
  static constexpr std::array<const char*, 7> kEscapes = {"\x1b$@",  "\x1b$B",  "\x1b(J", "\x1b(I",
                                                          "\x1b$(D", "\x1b$(O", "\x1b$(Q"};
  return std::any_of(kEscapes.begin(), kEscapes.end(),
                     [&](const char* escape) { return bytes.contains(QByteArrayView(escape)); });
}

// What uchardet names the bytes ("" when it is unsure).
QByteArray UchardetGuess(QByteArrayView bytes) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                          &uchardet_delete);
  if (uchardet_handle_data(detector.get(), bytes.data(), static_cast<size_t>(bytes.size())) != 0) return {};
  uchardet_data_end(detector.get());
  return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

bool IsMultiByte(const QByteArray& name) {
  static const std::array<QByteArrayView, 12> kMultiByte = {
      "SHIFT_JIS", "EUC-JP",  "ISO-2022-JP", "UTF-8",       "BIG5", "EUC-KR",
      "EUC-TW",    "GB18030", "HZ-GB-2312",  "ISO-2022-CN", "UHC",  "ISO-2022-KR"};
  return name.startsWith("UTF-") || name.startsWith("X-ISO-10646") ||
         std::find(kMultiByte.begin(), kMultiByte.end(), QByteArrayView(name)) != kMultiByte.end();
}

}  // namespace

TextEncoding DetectEncoding(QByteArrayView bytes) {
  if (IsSevenBitIso2022Jp(bytes)) return {kIso2022Jp};
  // Plain 7-bit text reads the same in every encoding here; it takes the
  // system's, so "Sv" writes Japanese added to it as the system would.
  if (IsValidUtf8(bytes, InputEnd::kMayBeCut))
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }) ? SystemEncoding()
                                                                                           : Utf8Encoding();

  const QByteArray guess = UchardetGuess(bytes);
  // uchardet also says UTF-8 for bytes that are not: that is no answer.
  if (guess.isEmpty() || guess == "UTF-8" || guess == "SHIFT_JIS") return SystemEncoding();
  if (guess == "ISO-2022-JP") return {kIso2022Jp};
  if (!IsMultiByte(guess) && IconvDecodeStrictly(SystemEncoding().name, bytes, InputEnd::kMayBeCut))
    return SystemEncoding();
  if (!IconvKnows(guess)) return SystemEncoding();
  return {guess};
}

}  // namespace platform
