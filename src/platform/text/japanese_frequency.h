#pragma once

#include <cstdint>
#include <string_view>

// How common Japanese words make their characters, from a table generated
// out of mecab-ipadic's word list (scripts/gen_japanese_frequency.py).
namespace platform::japanese_frequency {

// The kanji's place among the common kanji (0 the most common), or -1 when
// it is none of them.
int KanjiRank(char16_t c);

// Whether the two kanji stand side by side in a dictionary word. A hashed
// set: a few pairs of no word answer true too.
bool IsKanjiPair(char16_t first, char16_t second);

// Whether the half-width katakana (U+FF66 to U+FF9F, the sound marks
// included) follow one another often in words.
bool IsKatakanaPair(char16_t first, char16_t second);

// Whether the half-width katakana form a katakana word of the dictionary.
// A hashed set: a few strings of no word answer true too.
bool IsKatakanaWord(std::u16string_view kana);

// The generated data.
extern const char16_t kCommonKanji[];
extern const char* const kKanjiPairBits[];  // base64 pieces, the last null
extern const std::uint64_t kKatakanaPairs[64];
extern const char* const kKatakanaWordBits[];  // base64 pieces, the last null

}  // namespace platform::japanese_frequency
