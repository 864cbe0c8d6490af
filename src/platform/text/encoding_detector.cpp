#include "platform/text/encoding_detector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text/japanese_reading.h"

namespace platform {

namespace {

// glibc's ISO-2022-JP knows neither half-width katakana (ESC ( I) nor
// JIS X 0213; its ISO-2022-JP-3 reads and writes plain ISO-2022-JP alike.
const QByteArray kIso2022Jp = QByteArrayLiteral("ISO-2022-JP-3");
const QByteArray kEucJp = QByteArrayLiteral("EUC-JP");

// A reading this long without kana is rather Chinese or Korean.
constexpr qsizetype kKanaFreeLength = 32;
// What each character beyond ASCII of a valid UTF-8 reading adds to it.
constexpr int kUtf8CharacterWeight = 2;

bool IsSevenBit(QByteArrayView bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

bool HasIso2022JpEscape(QByteArrayView bytes) {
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

bool IsChineseOrKorean(const QByteArray& name) {
  static const std::array<QByteArrayView, 5> kNames = {"EUC-KR", "UHC", "GB18030", "BIG5", "EUC-TW"};
  return std::find(kNames.begin(), kNames.end(), QByteArrayView(name)) != kNames.end();
}

qsizetype NonAsciiCount(QStringView text) {
  return std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

struct Reading {
  TextEncoding encoding;
  QString text;
};

// The readings that decode strictly, in the order that settles a tie.
std::vector<Reading> StrictReadings(QByteArrayView bytes, InputEnd end) {
  std::vector<Reading> readings;
  if (auto text = IconvDecodeStrictly(SystemEncoding().name, bytes, end))
    readings.push_back({SystemEncoding(), std::move(*text)});
  if (IsValidUtf8(bytes, end)) readings.push_back({Utf8Encoding(), IconvDecode("UTF-8", bytes, end)});
  if (auto text = IconvDecodeStrictly(kEucJp, bytes, end)) readings.push_back({{kEucJp}, std::move(*text)});
  return readings;
}

int Weigh(const Reading& reading) {
  int score = JapaneseScore(reading.text);
  if (reading.encoding == Utf8Encoding())
    score += kUtf8CharacterWeight * static_cast<int>(NonAsciiCount(reading.text));
  return score;
}

std::optional<Reading> MostPlausible(std::vector<Reading> readings) {
  if (readings.empty()) return std::nullopt;
  if (readings.size() == 1) return std::move(readings.front());
  auto best = readings.begin();
  int bestScore = Weigh(*best);
  for (auto it = std::next(best); it != readings.end(); ++it) {
    const int score = Weigh(*it);
    if (score > bestScore) {
      best = it;
      bestScore = score;
    }
  }
  return std::move(*best);
}

}  // namespace

Detection DetectEncoding(QByteArrayView bytes, InputEnd end) {
  // Plain 7-bit text reads the same in every encoding here; it takes the
  // system's, so "Sv" writes Japanese added to it as the system would.
  if (IsSevenBit(bytes)) return {HasIso2022JpEscape(bytes) ? TextEncoding{kIso2022Jp} : SystemEncoding()};

  if (std::optional<Reading> best = MostPlausible(StrictReadings(bytes, end))) {
    if (best->encoding != Utf8Encoding() && !HasKana(best->text) &&
        NonAsciiCount(best->text) >= kKanaFreeLength) {
      const QByteArray guess = UchardetGuess(bytes);
      if (IsChineseOrKorean(guess)) {
        if (auto text = IconvDecodeStrictly(guess, bytes, end)) return {{guess}, std::move(text)};
      }
    }
    return {std::move(best->encoding), std::move(best->text)};
  }

  const QByteArray guess = UchardetGuess(bytes);
  // uchardet also says UTF-8 for bytes that are not: that is no answer.
  if (guess.isEmpty() || guess == "UTF-8" || guess == "SHIFT_JIS" || !IconvKnows(guess))
    return {SystemEncoding()};
  if (guess == "ISO-2022-JP") return {{kIso2022Jp}};
  return {{guess}};
}

}  // namespace platform
