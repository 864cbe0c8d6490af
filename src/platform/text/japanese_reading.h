#pragma once

#include <QStringView>

namespace platform {

// How plausible a text is as Japanese writing, to choose between readings of
// the same bytes in different encodings: the higher, the more plausible.
// Kana, the common kanji (the most common ones most), kanji side by side
// that form a dictionary word, the usual full-width punctuation and
// well-formed half-width katakana words count for it; what a misread
// encoding makes counts against it: rare kanji (JIS level 2, vendor
// extensions), kanji side by side that form no word, half-width katakana
// that rarely follow one another in words, stray half-width katakana and
// punctuation (a bracket that closes none), Greek and Cyrillic, box
// drawing, private-use and control characters. A run of half-width
// katakana that is a dictionary word counts for the reading too.
int JapaneseScore(QStringView text);

// Whether the text holds hiragana or katakana (full or half width).
bool HasKana(QStringView text);

}  // namespace platform
