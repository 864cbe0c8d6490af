/*
 * Looks up kanji ranks, kanji pairs, katakana words and katakana pairs in generated tables. The
 * first query that needs the ranks or either bit set builds all three through Data(), and later
 * ones share them. Pairs and words are reduced to one 32-bit hash, which HasBits turns into three
 * bit positions; katakana pairs index their constant table directly.
 */
#include "platform/text/japanese_frequency.h"

#include <QByteArray>
#include <array>
#include <memory>

namespace platform::japanese_frequency {

namespace {

constexpr char16_t kFirstKanji = 0x4E00;
constexpr char16_t kLastKanji = 0x9FFF;
constexpr std::uint32_t kPairBitCount = 1U << 19;
constexpr std::uint32_t kWordBitCount = 1U << 17;

// murmur3's 32-bit finaliser; the generator hashes the same way.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6BU;
  h ^= h >> 13;
  h *= 0xC2B2AE35U;
  h ^= h >> 16;
  return h;
}

struct Tables {
  Tables() {
    ranks.fill(-1);
    std::int16_t rank = 0;
    // Characters outside the range use up no rank, so ranks stay consecutive.
    for (const char16_t* c = kCommonKanji; *c != 0; ++c)
      if (*c >= kFirstKanji && *c <= kLastKanji) ranks[*c - kFirstKanji] = rank++;
    pairBits = Decode(kKanjiPairBits);
    wordBits = Decode(kKatakanaWordBits);
  }
  static QByteArray Decode(const char* const* pieces) {
    QByteArray encoded;
    for (const char* const* piece = pieces; *piece != nullptr; ++piece) encoded += *piece;
    return QByteArray::fromBase64(encoded);
  }
  std::array<std::int16_t, kLastKanji - kFirstKanji + 1> ranks;
  QByteArray pairBits;
  QByteArray wordBits;
};

// Whether the three bits of the hash are set; the generator sets them so.
bool HasBits(const QByteArray& bits, std::uint32_t bitCount, std::uint32_t hash) {
  // A set that did not decode to its exact size (65536 bytes for pairs, 16384 for words) answers
  // false to everything, which keeps the index below in bounds.
  if (bits.size() * 8 != static_cast<qsizetype>(bitCount)) return false;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    const std::uint32_t bit = Mix(hash + seed * 0x9E3779B9U) % bitCount;
    // Bit 13, for example, is mask 1 << 5 of byte 1.
    if ((static_cast<unsigned char>(bits[bit >> 3]) & (1U << (bit & 7))) == 0) return false;
  }
  return true;
}

const Tables& Data() {
  static const auto tables = std::make_unique<const Tables>();
  return *tables;
}

bool IsTableKatakana(char16_t c) { return c >= 0xFF60 && c <= 0xFF9F; }

}  // namespace

int KanjiRank(char16_t c) {
  if (c < kFirstKanji || c > kLastKanji) return -1;
  return Data().ranks[c - kFirstKanji];
}

bool IsKanjiPair(char16_t first, char16_t second) {
  // The first kanji fills the high half, so order matters: U+65E5, U+672C gives 0x65E5672C.
  return HasBits(Data().pairBits, kPairBitCount, (std::uint32_t{first} << 16) | second);
}

bool IsKatakanaWord(std::u16string_view kana) {
  std::uint32_t hash = 0x811C9DC5U;  // FNV-1a
  for (char16_t c : kana) hash = (hash ^ c) * 0x01000193U;
  return HasBits(Data().wordBits, kWordBitCount, hash);
}

bool IsKatakanaPair(char16_t first, char16_t second) {
  if (!IsTableKatakana(first) || !IsTableKatakana(second)) return false;
  // Both offsets run from 0 to 63: U+FF76 then U+FF9E tests bit 62 of entry 22.
  return ((kKatakanaPairs[first - 0xFF60] >> (second - 0xFF60)) & 1U) != 0;
}

}  // namespace platform::japanese_frequency
