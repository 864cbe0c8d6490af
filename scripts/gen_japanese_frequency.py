#!/usr/bin/env python3
"""Writes src/platform/text/japanese_frequency_data.cpp from the word list of
mecab-ipadic (Debian package mecab-ipadic, /usr/share/mecab/dic/ipadic/*.csv).

The table holds three things the encoding detector weighs readings by:
  - the common kanji, most common first: a kanji's count is the number of
    distinct words (base forms) of the general word classes that hold it;
  - a bit set of kanji pairs that stand side by side in those words and in
    well-known two-kanji names of people and places, hashed (three bits a
    pair, see IsKanjiPair in japanese_frequency.cpp);
  - the pairs of half-width katakana seen side by side, often enough, in
    the katakana words and in the readings of the common words;
  - a bit set of the katakana words in half-width form, hashed (three bits
    a word, see IsKatakanaWord in japanese_frequency.cpp).

Usage: scripts/gen_japanese_frequency.py [ipadic-dir] > src/platform/text/japanese_frequency_data.cpp
"""
import base64
import collections
import glob
import os
import sys
import unicodedata

COMMON_KANJI = 2500
PAIR_BITS = 1 << 19
WORD_BITS = 1 << 17
# Katakana words of this many half-width characters go into the word set.
WORD_LENGTHS = range(2, 13)
# A katakana pair seen less often than this in the katakana words and in the
# readings of the common words counts as no word's.
KATAKANA_PAIR_IN_WORDS = 10
KATAKANA_PAIR_IN_READINGS = 150
WORD_CLASSES = [
    "Adj", "Adnominal", "Adverb", "Conjunction", "Noun", "Noun.adjv", "Noun.adverbal", "Noun.demonst",
    "Noun.nai", "Noun.number", "Noun.others", "Noun.verbal", "Prefix", "Suffix", "Verb",
]


# Well-known names of two common kanji (family names, places: a word cost
# below NAME_COST) count as words too.
NAME_CLASSES = ["Noun.name", "Noun.place"]
NAME_COST = 7000


def is_kanji(c):
    return 0x4E00 <= ord(c) <= 0x9FFF


def is_katakana(c):
    return 0x30A1 <= ord(c) <= 0x30FA or c == "\u30fc"


def mix(h):
    # murmur3's 32-bit finaliser
    h ^= h >> 16
    h = (h * 0x85EBCA6B) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0xC2B2AE35) & 0xFFFFFFFF
    h ^= h >> 16
    return h


def pair_bits(a, b):
    key = (ord(a) << 16) | ord(b)
    return [mix((key + seed * 0x9E3779B9) & 0xFFFFFFFF) % PAIR_BITS for seed in (1, 2, 3)]


def word_bits(word):
    h = 0x811C9DC5  # FNV-1a over the UTF-16 units
    for c in word:
        h = ((h ^ ord(c)) * 0x01000193) & 0xFFFFFFFF
    return [mix((h + seed * 0x9E3779B9) & 0xFFFFFFFF) % WORD_BITS for seed in (1, 2, 3)]


def base64_pieces(out, name, bits, count):
    # In pieces: one string literal may hold no more than 64 KB.
    out.write("// %d bits, base64, in pieces; a null ends them.\nconst char* const %s[] = {\n" % (count, name))
    encoded = base64.b64encode(bytes(bits)).decode()
    for i in range(0, len(encoded), 100):
        out.write('    "%s",\n' % encoded[i : i + 100])
    out.write("    nullptr,\n};\n\n")


def half_width_map():
    # half-width katakana U+FF66..U+FF9D and their full-width forms, voiced
    # ones as the plain kana and a sound mark
    plain = {unicodedata.normalize("NFKC", chr(c)): chr(c) for c in range(0xFF66, 0xFF9E)}
    out = dict(plain)
    for c in range(0x30A1, 0x30FB):
        full = chr(c)
        d = unicodedata.normalize("NFD", full)
        if len(d) == 2 and d[0] in plain:
            out[full] = plain[d[0]] + ("\uff9e" if d[1] == "\u3099" else "\uff9f")
    out["\u30f4"] = plain["\u30a6"] + "\uff9e"  # ヴ
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/mecab/dic/ipadic"
    entries = []  # (class, surface, base, reading, cost)
    for path in sorted(glob.glob(os.path.join(root, "*.csv"))):
        cls = os.path.basename(path)[:-4]
        with open(path, encoding="euc_jp", errors="replace") as f:
            for line in f:
                p = line.rstrip("\n").split(",")
                if len(p) >= 12:
                    entries.append((cls, p[0], p[10] if p[10] != "*" else p[0], p[11], int(p[3])))

    bases = {base for cls, _, base, _, _ in entries if cls in WORD_CLASSES}
    kanji_count = collections.Counter(c for w in bases for c in set(w) if is_kanji(c))
    ranked = sorted(kanji_count, key=lambda c: (-kanji_count[c], ord(c)))[:COMMON_KANJI]

    bits = bytearray(PAIR_BITS // 8)
    surfaces = {s for cls, s, _, _, _ in entries if cls in WORD_CLASSES}
    common = set(ranked)
    names = {
        s
        for cls, s, _, _, cost in entries
        if cls in NAME_CLASSES and cost < NAME_COST and len(s) == 2 and set(s) <= common
    }
    for w in surfaces | bases | names:
        for a, b in zip(w, w[1:]):
            if is_kanji(a) and is_kanji(b):
                for bit in pair_bits(a, b):
                    bits[bit >> 3] |= 1 << (bit & 7)

    half = half_width_map()
    def katakana_pairs(words):
        pairs = collections.Counter()
        for w in words:
            h = "".join(half.get(c, "?") for c in w)
            for a, b in zip(h, h[1:]):
                if a != "?" and b != "?":
                    pairs[(a, b)] += 1
        return pairs

    katakana_words = {s for _, s, _, _, _ in entries if all(is_katakana(c) for c in s)}
    in_words = katakana_pairs(katakana_words)
    word_set = bytearray(WORD_BITS // 8)
    for w in katakana_words:
        h = "".join(half.get(c, "?") for c in w)
        if "?" not in h and len(h) in WORD_LENGTHS:
            for bit in word_bits(h):
                word_set[bit >> 3] |= 1 << (bit & 7)
    in_readings = katakana_pairs({r for cls, _, _, r, _ in entries if cls in WORD_CLASSES and r != "*"})
    rows = [0] * 64
    for a, b in set(in_words) | set(in_readings):
        if in_words[(a, b)] >= KATAKANA_PAIR_IN_WORDS or in_readings[(a, b)] >= KATAKANA_PAIR_IN_READINGS:
            rows[ord(a) - 0xFF60] |= 1 << (ord(b) - 0xFF60)

    out = sys.stdout
    out.write("// Generated by scripts/gen_japanese_frequency.py from mecab-ipadic: do not edit.\n")
    out.write('#include "platform/text/japanese_frequency.h"\n\nnamespace platform::japanese_frequency {\n\n')
    out.write("// The %d most common kanji, most common first.\n" % len(ranked))
    out.write("const char16_t kCommonKanji[] =\n")
    out.write("\n".join('    u"%s"' % "".join(ranked[i : i + 40]) for i in range(0, len(ranked), 40)))
    out.write(";\n\n")
    base64_pieces(out, "kKanjiPairBits", bits, PAIR_BITS)
    base64_pieces(out, "kKatakanaWordBits", word_set, WORD_BITS)
    out.write("// Row: the first kana less U+FF60; bit: the second less U+FF60.\n")
    out.write("const std::uint64_t kKatakanaPairs[64] = {\n")
    for i in range(0, 64, 4):
        out.write("    " + " ".join("0x%016xULL," % r for r in rows[i : i + 4]) + "\n")
    out.write("};\n\n}  // namespace platform::japanese_frequency\n")


if __name__ == "__main__":
    main()
