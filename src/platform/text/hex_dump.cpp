/*
 * Writes bytes as a classic hex dump: offset, sixteen hex columns, then the same bytes as CP932
 * text. HexDump walks the input line by line and asks a table, filled as it goes, for the
 * character of each byte or pair. A null QChar is the table's answer for whatever has no showable
 * character, and the dump prints a dot for it.
 */
#include "platform/text/hex_dump.h"

#include <array>
#include <memory>
#include <optional>

#include "platform/core/iconv_codec.h"

namespace platform {

namespace {

constexpr int kBytesPerLine = 16;

// Refuses characters that would upset the columns or have no agreed look, such as line breaks,
// direction marks and halves of surrogate pairs.
bool Shows(QChar c) {
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
      return false;
    default:
      return true;
  }
}

// The character a CP932 byte or pair stands for, when it shows.
std::optional<QChar> Cp932Character(QByteArrayView bytes) {
  const std::optional<QString> text = IconvDecodeStrictly("CP932", bytes, InputEnd::kComplete);
  // Exactly one UTF-16 unit is accepted, since the table keeps a single QChar for each entry.
  if (!text || text->size() != 1 || !Shows(text->at(0))) return std::nullopt;
  return text->at(0);
}

// CP932's lead bytes of double-byte characters.
bool IsLeadByte(quint8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Single bytes and pairs decoded once each: a dump of 32767 bytes asks for
// the same few characters again and again.
class Cp932Table {
 public:
  QChar Single(quint8 b) {
    // Known entries are flagged apart from their value, so that bytes without a character, stored
    // as null, are not decoded again either.
    if (!singleKnown_[b]) {
      single_[b] = Cp932Character(QByteArrayView(reinterpret_cast<const char*>(&b), 1)).value_or(QChar());
      singleKnown_[b] = true;
    }
    return single_[b];
  }
  QChar Pair(quint8 lead, quint8 trail) {
    // The lead byte is the high half: 0x82 and 0xA0 give 0x82A0, within the 65536 entries for any
    // two bytes.
    const int index = lead << 8 | trail;
    if (!pairKnown_[index]) {
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      pair_[index] = Cp932Character(QByteArrayView(pair, 2)).value_or(QChar());
      pairKnown_[index] = true;
    }
    return pair_[index];
  }

 private:
  std::array<QChar, 256> single_{};
  std::array<bool, 256> singleKnown_{};
  std::array<QChar, 65536> pair_{};
  std::array<bool, 65536> pairKnown_{};
};

}  // namespace

QString HexDump(QByteArrayView bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // On the heap because the table takes about 192 KB, much for a thread's stack.
  auto table = std::make_unique<Cp932Table>();
  QString out;
  // A full line takes at most 77 characters: 9 for the offset and its space, 48 for the hex, 2
  // spaces, 16 of text and the line end. So 80 for each line, with one to spare for a partial one,
  // avoids growing the string.
  out.reserve((bytes.size() / kBytesPerLine + 1) * 80);
  for (qsizetype start = 0; start < bytes.size(); start += kBytesPerLine) {
    const QByteArrayView line = bytes.sliced(start, std::min<qsizetype>(kBytesPerLine, bytes.size() - start));
    out += QStringLiteral("%1 ").arg(start, 8, 16, QLatin1Char('0')).toUpper();
    for (int i = 0; i < kBytesPerLine; ++i) {
      out += QLatin1Char(' ');
      if (i < line.size()) {
        const auto b = static_cast<quint8>(line[i]);
        out += QLatin1Char(kDigits[b >> 4]);
        out += QLatin1Char(kDigits[b & 15]);
      } else {
        // Pads a short last line so that its text starts in the same column as the others.
        out += QLatin1String("  ");
      }
    }
    out += QLatin1String("  ");
    for (qsizetype i = 0; i < line.size(); ++i) {
      const auto b = static_cast<quint8>(line[i]);
      // Pairs are looked for within a line only: a lead byte in the sixteenth column prints a dot,
      // and its trail byte is read afresh on the next line.
      if (IsLeadByte(b) && i + 1 < line.size()) {
        const QChar c = table->Pair(b, static_cast<quint8>(line[i + 1]));
        if (!c.isNull()) {
          out += c;
          // The pair's one character stands for both bytes, so the trail byte is skipped.
          ++i;
          continue;
        }
      }
      // A lead byte that formed no pair gives a dot for itself alone; the byte after it is then
      // tried on its own.
      const QChar c = IsLeadByte(b) ? QChar() : table->Single(b);
      out += c.isNull() ? QLatin1Char('.') : c;
    }
    out += QLatin1String("\r\n");
  }
  return out;
}

}  // namespace platform
