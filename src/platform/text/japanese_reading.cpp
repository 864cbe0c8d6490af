#include "platform/text/japanese_reading.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/iconv_codec.h"
#include "platform/text/japanese_frequency.h"

namespace platform {

namespace {

// Rows of the JIS X 0208 table (1 to 84) and CP932's additions: row 13 holds
// NEC's circled numbers and units, kVendorRow stands for the IBM kanji.
constexpr std::uint8_t kNotInJis = 0;
constexpr std::uint8_t kVendorRow = 89;

// What a pair of characters that forms a word adds, and what one that forms
// none takes away.
constexpr int kWordPairBonus = 2;
constexpr int kRarePairPenalty = 2;
constexpr int kKanjiPairPenalty = 3;
// The kanji of this rank and above are the most common.
constexpr int kMostCommonKanji = 1000;
// Runs of half-width kana this long and longer may count as words: shorter
// ones are words too often to tell.
constexpr qsizetype kShortestKatakanaWord = 3;

// The JIS row of each BMP character, read off glibc's EUC-JP table and
// CP932's: the two map a few symbols of rows 1 and 2 to different code
// points, and CP932 adds NEC's row 13 and the IBM kanji.
class JisRows {
 public:
  JisRows() {
    const IconvHandle eucJp(kHostUtf16, "EUC-JP");
    const IconvHandle cp932(kHostUtf16, "CP932");
    for (int row = 1; row <= 84; ++row) AddRow(eucJp, &EucJpPair, row, static_cast<std::uint8_t>(row));
    for (int row : {1, 2, 13}) AddRow(cp932, &ShiftJisPair, row, static_cast<std::uint8_t>(row));
    for (int row : {89, 90, 91, 92, 115, 116, 117, 118, 119}) AddRow(cp932, &ShiftJisPair, row, kVendorRow);
  }

  std::uint8_t operator[](char16_t c) const { return rows_[c]; }

 private:
  static std::array<char, 2> EucJpPair(int row, int col) {
    return {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + col)};
  }
  static std::array<char, 2> ShiftJisPair(int row, int col) {
    const int j1 = row + 0x20;
    const int j2 = col + 0x20;
    const int lead = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    const int trail = (j1 & 1) != 0 ? j2 + (j2 < 0x60 ? 0x1F : 0x20) : j2 + 0x7E;
    return {static_cast<char>(lead), static_cast<char>(trail)};
  }

  // Decodes the row's 94 pairs in one pass, skipping the pairs the table
  // leaves empty; every character of these rows is one UTF-16 unit.
  using PairOf = std::array<char, 2> (*)(int row, int col);
  void AddRow(const IconvHandle& cd, PairOf pair, int row, std::uint8_t mark) {
    if (!cd.valid()) return;
    std::array<char, 2 * 94> bytes;
    for (int col = 1; col <= 94; ++col) {
      const std::array<char, 2> p = pair(row, col);
      bytes[2 * (col - 1)] = p[0];
      bytes[2 * (col - 1) + 1] = p[1];
    }
    std::array<char16_t, 94> out;
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
      char* outPtr = reinterpret_cast<char*>(out.data());
      size_t outLeft = sizeof out;
      const bool stopped = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1);
      for (size_t k = 0; k < (sizeof out - outLeft) / 2; ++k)
        if (rows_[out[k]] == kNotInJis) rows_[out[k]] = mark;
      if (!stopped) break;
      // The pair at `in` has no character: go on after it.
      const size_t next = (bytes.size() - inLeft) / 2 + 1;
      in = bytes.data() + 2 * next;
      inLeft = bytes.size() - std::min(bytes.size(), 2 * next);
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }

  std::array<std::uint8_t, 0x10000> rows_{};
};

const JisRows& Rows() {
  static const auto rows = std::make_unique<const JisRows>();
  return *rows;
}

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }
bool IsKatakana(char16_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }
bool IsHalfWidthKatakana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }
// The half-width kana and sound marks, without the punctuation before them.
bool IsHalfWidthKana(char16_t c) { return c >= 0xFF66 && c <= 0xFF9F; }

// Half-width katakana that cannot begin a word: ｦ (a particle after one),
// small kana, the long-vowel mark, the sound marks, ﾝ, and the closing
// punctuation.
bool CannotStartAWord(char16_t c) {
  return (c >= 0xFF66 && c <= 0xFF70) || c >= 0xFF9D || c == 0xFF61 || c == 0xFF63 || c == 0xFF64 ||
         c == 0xFF65;
}

// Whether a half-width sound mark (ﾞ or ﾟ) may follow the kana.
bool TakesSoundMark(char16_t mark, char16_t kana) {
  const bool hToHo = kana >= 0xFF8A && kana <= 0xFF8E;  // ﾊ to ﾎ
  if (mark == 0xFF9F) return hToHo;
  return hToHo || kana == 0xFF73 || (kana >= 0xFF76 && kana <= 0xFF84);  // ｳ, ｶ to ﾄ
}

bool IsHalfWidthPunctuation(char16_t c) { return c >= 0xFF61 && c <= 0xFF65; }  // ｡｢｣､･

// A full-width character of Japanese writing beside which one lone half-width
// katakana is a stray.
bool IsFullWidthJapanese(char16_t c, std::uint8_t row) {
  return IsHiragana(c) || IsKatakana(c) || (row != kNotInJis && c >= 0x3000);
}

// A kanji by how common it is: the most common ones count most, the rest of
// level 1 nothing, the rest of level 2 against the reading.
int KanjiScore(char16_t c, std::uint8_t row) {
  const int rank = japanese_frequency::KanjiRank(c);
  if (rank >= 0) return rank < kMostCommonKanji ? 3 : 2;
  return row <= 47 ? 0 : -1;
}

int CharacterScore(char16_t c, std::uint8_t row) {
  if (c < 0x80) return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 0 : -3;
  if (IsHiragana(c)) return 3;
  if (IsKatakana(c)) return 2;
  if (row >= 16 && row <= 84) return KanjiScore(c, row);
  switch (row) {
    case 1:  // punctuation and common symbols
    case 3:  // full-width digits and letters
      return 1;
    case 2:
      return 0;
    case 6:  // Greek
    case 7:  // Cyrillic
      return -2;
    case 8:   // box drawing
    case 13:  // NEC circled numbers and units
      return -1;
    case kVendorRow:
      return -3;
    default:
      break;
  }
  if (c >= 0xC0 && c <= 0xFF) return 1;  // Latin letters of Western text
  if (c < 0xA0 || (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD) return -5;
  return c >= 0x4E00 && c <= 0x9FFF ? -3 : -4;
}

// What a half-width katakana adds in its place.
int HalfWidthKatakanaScore(QStringView text, qsizetype i) {
  const char16_t c = text[i].unicode();
  const char16_t before = i > 0 ? text[i - 1].unicode() : 0;
  int score = 1;
  // A word starts after anything but a half-width kana.
  if (!IsHalfWidthKatakana(before) || (IsHalfWidthPunctuation(before) && IsHalfWidthKana(c))) {
    if (CannotStartAWord(c)) score -= 3;
  } else if ((c == 0xFF9E || c == 0xFF9F) && !TakesSoundMark(c, before)) {
    score -= 3;
  }
  // Punctuation every other character: EUC-JP symbols and kana (A1 xx to
  // A5 xx) read as CP932.
  if (IsHalfWidthPunctuation(c) && i >= 2 && IsHalfWidthPunctuation(text[i - 2].unicode())) score -= 3;
  // Two kana that rarely follow one another in words.
  if (score > 0 && IsHalfWidthKana(before) && IsHalfWidthKana(c) &&
      !japanese_frequency::IsKatakanaPair(before, c))
    score -= kRarePairPenalty;
  const bool last = i + 1 == text.size() || !IsHalfWidthKatakana(text[i + 1].unicode());
  if (last && c == 0xFF6F && IsHalfWidthKatakana(before)) score -= 3;  // a word ending in ｯ
  // A bracket that opens at the very end or closes none, a middle dot that
  // ends the text: EUC-JP kanji whose second byte is A2, A3 or A5.
  const bool end = i + 1 == text.size();
  if ((c == 0xFF62 && end) || (c == 0xFF63 && !text.first(i).contains(QChar(0xFF62))) || (c == 0xFF65 && end))
    score -= 3;
  const bool alone = !IsHalfWidthKatakana(before) && last;
  if (alone) {
    const auto fullWidthAt = [&](qsizetype k) {
      return k >= 0 && k < text.size() && IsFullWidthJapanese(text[k].unicode(), Rows()[text[k].unicode()]);
    };
    if (fullWidthAt(i - 1) || fullWidthAt(i + 1)) score -= 3;
  }
  return score;
}

// A kanji of the same JIS row as the kanji just before it. The rows group
// kanji by reading, so real compounds rarely stay in one, but a misread
// encoding whose lead byte repeats does (EUC-JP half-width katakana, 8E xx,
// read as CP932 is kanji of one row).
bool KanjiRun(std::uint8_t row, std::uint8_t rowBefore) { return row == rowBefore && row >= 16 && row <= 84; }

bool IsJisKanji(std::uint8_t row) { return row >= 16 && row <= 84; }

// What two kanji side by side add: a word of the dictionary speaks for the
// reading, two kanji that form none against it.
int KanjiPairScore(char16_t before, char16_t c) {
  return japanese_frequency::IsKanjiPair(before, c) ? kWordPairBonus : -kKanjiPairPenalty;
}

// What a run of half-width kana ending at `i` adds as a whole: a katakana
// word of the dictionary speaks for the reading.
int KatakanaWordScore(QStringView text, qsizetype i) {
  if (!IsHalfWidthKana(text[i].unicode()) || (i + 1 < text.size() && IsHalfWidthKana(text[i + 1].unicode())))
    return 0;
  qsizetype start = i;
  while (start > 0 && IsHalfWidthKana(text[start - 1].unicode())) --start;
  if (i + 1 - start < kShortestKatakanaWord) return 0;
  const QStringView run = text.sliced(start, i + 1 - start);
  const std::u16string_view kana(reinterpret_cast<const char16_t*>(run.utf16()),
                                 static_cast<size_t>(run.size()));
  return japanese_frequency::IsKatakanaWord(kana) ? kWordPairBonus : 0;
}

}  // namespace

int JapaneseScore(QStringView text) {
  const JisRows& rows = Rows();
  int score = 0;
  std::uint8_t rowBefore = kNotInJis;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const std::uint8_t row = rows[c];
    if (IsHalfWidthKatakana(c)) {
      score += HalfWidthKatakanaScore(text, i) + KatakanaWordScore(text, i);
    } else {
      score += KanjiRun(row, rowBefore) ? std::min(CharacterScore(c, row), 0) : CharacterScore(c, row);
      if (IsJisKanji(row) && IsJisKanji(rowBefore)) score += KanjiPairScore(text[i - 1].unicode(), c);
    }
    rowBefore = row;
  }
  return score;
}

bool HasKana(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return IsHiragana(c.unicode()) || IsKatakana(c.unicode()) || IsHalfWidthKatakana(c.unicode());
  });
}

}  // namespace platform
