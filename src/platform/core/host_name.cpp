/*
 * Turns host path bytes into QString text and back without loss. HostPathText walks the bytes with
 * Utf8Sequence and passes what cannot stand for itself to AppendEscaped; HostPathBytes finds those
 * escapes with HexValue and restores the bytes, so both sides must agree on the escape's form.
 * Cp932NameReading gives a reading for display that holds no escapes, so HostPathBytes cannot get
 * the stored name back from it.
 */
#include "platform/core/host_name.h"

#include "platform/core/iconv_codec.h"
#include "platform/core/strict_codec.h"

namespace platform {
namespace {

// A character that cannot stand for itself in a host path's text.
bool MustEscape(char32_t c) { return c == U'\\' || c == kHostByteEscape; }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

void AppendEscaped(QString& text, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  text.append(QChar(kHostByteEscape));
  text.append(QLatin1Char(kHex[byte >> 4]));
  text.append(QLatin1Char(kHex[byte & 0xF]));
}

// The length of the valid UTF-8 sequence at p (at most n bytes) and its
// character; 0 where none starts there.
int Utf8Sequence(const unsigned char* p, qsizetype n, char32_t* c) {
  // The first byte is read before n is looked at, so n must be at least 1; the loop in
  // HostPathText sees to that.
  int length = 0;
  char32_t value = 0, least = 0;
  if (p[0] < 0x80) {
    *c = p[0];
    return 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    length = 2, value = p[0] & 0x1F, least = 0x80;
  } else if ((p[0] & 0xF0) == 0xE0) {
    length = 3, value = p[0] & 0x0F, least = 0x800;
  } else if ((p[0] & 0xF8) == 0xF0) {
    length = 4, value = p[0] & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (length > n) return 0;
  for (int k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[k] & 0x3F);
  }
  // least refuses overlong forms: C0 AF would give 0x2F, below 0x80. Accepting them, or
  // surrogates, would lose the original bytes on the way back.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *c = value;
  return length;
}

// Lower-case digits are refused because AppendEscaped writes upper-case ones; a marker followed by
// "e9" stays ordinary text.
int HexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

QString HostPathText(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    char32_t c = 0;
    const int length = Utf8Sequence(p + i, n - i, &c);
    if (length == 0 || MustEscape(c)) {
      // An invalid byte is escaped alone and the scan resumes at the next one. A valid character
      // is escaped whole: "\" becomes one escape (5C), U+FFFD three (EF, BF, BD).
      const int escaped = length == 0 ? 1 : length;
      for (int k = 0; k < escaped; ++k) AppendEscaped(text, p[i + k]);
      i += escaped;
      continue;
    }
    if (c < 0x10000) {
      text.append(QChar(static_cast<char16_t>(c)));
    } else {
      const char32_t ucs4[] = {c};
      text.append(QString::fromUcs4(ucs4, 1));
    }
    i += length;
  }
  return text;
}

QByteArray HostPathBytes(QStringView text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  qsizetype run = 0;  // start of the characters not yet converted
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QChar(kHostByteEscape) || i + 2 >= text.size()) continue;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) continue;
    // For "caf", marker, "E9", the marker is at 3: "caf" is converted, byte E9 added, and run
    // becomes 6, just past the escape.
    bytes.append(text.mid(run, i - run).toUtf8());
    bytes.append(static_cast<char>((high << 4) | low));
    i += 2;
    run = i + 1;
  }
  bytes.append(text.mid(run).toUtf8());
  return bytes;
}

bool IsPlainHostText(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    // A surrogate without its partner has no UTF-8 form, so its text could not equal any host
    // bytes.
    if (c.isSurrogate() || MustEscape(c.unicode())) return false;
  }
  return true;
}

std::optional<QString> Cp932NameReading(QByteArrayView name) {
  if (IsValidUtf8(name)) return std::nullopt;
  std::optional<QString> reading = DecodeCp932(name);
  if (!reading) return std::nullopt;
  for (const QChar c : *reading)
    if (MustEscape(c.unicode()) || IsControl(c.unicode()) || c == u'/') return std::nullopt;
  return reading;
}

}  // namespace platform
