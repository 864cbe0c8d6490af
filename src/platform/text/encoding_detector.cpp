#include "platform/text/encoding_detector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/text/iconv_codec.h"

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

// Valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF),
// allowing an incomplete character at the very end.
bool IsValidUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int trail;
    unsigned char low = 0x80;  // the range of the first trail byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    ++p;
    for (int i = 0; i < trail; ++i, ++p) {
      if (p == end) return true;  // cut off by the end
      if (*p < low || *p > high) return false;
      low = 0x80;
      high = 0xBF;
    }
  }
  return true;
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
  if (IsValidUtf8(bytes))
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }) ? SystemEncoding()
                                                                                           : Utf8Encoding();

  const QByteArray guess = UchardetGuess(bytes);
  // uchardet also says UTF-8 for bytes that are not: that is no answer.
  if (guess.isEmpty() || guess == "UTF-8" || guess == "SHIFT_JIS") return SystemEncoding();
  if (guess == "ISO-2022-JP") return {kIso2022Jp};
  if (!IsMultiByte(guess) && IconvDecodesStrictly(SystemEncoding().name, bytes)) return SystemEncoding();
  if (!IconvKnows(guess)) return SystemEncoding();
  return {guess};
}

}  // namespace platform
