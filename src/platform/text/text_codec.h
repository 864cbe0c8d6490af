#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The viewer shows at most this many bytes of a text file.
inline constexpr qsizetype kMaxTextBytes = 32767;

// How a text was read, so that it can be written back the same way.
struct TextEncoding {
  QByteArray name;             // iconv's name: "UTF-8", "UTF-16LE", "CP932", "EUC-JP" ...
  bool byteOrderMark = false;  // the bytes began with one (not part of the text)

  friend bool operator==(const TextEncoding&, const TextEncoding&) = default;
};

// The program's own character set, taken when nothing says otherwise.
TextEncoding SystemEncoding();  // CP932
TextEncoding Utf8Encoding();    // UTF-8 without a byte-order mark

struct DecodedText {
  QString text;
  TextEncoding encoding;
};

// Turns the first kMaxTextBytes of a file into text. A byte-order mark picks
// UTF-8 or UTF-16; 7-bit bytes with ISO-2022-JP escapes are ISO-2022-JP; valid
// UTF-8 is UTF-8; otherwise the detector decides, and CP932 when it is unsure
// or names a single-byte encoding that the bytes do not need (they decode
// strictly as CP932). The text ends at the first zero byte (the first U+0000
// in UTF-16), an incomplete character at the end is dropped, and undecodable
// bytes become U+FFFD. Never fails.
DecodedText DecodeText(QByteArrayView bytes);

// The bytes of a text in an encoding (with its byte-order mark when it had
// one), or nullopt when the encoding cannot hold one of its characters.
std::optional<QByteArray> EncodeText(QStringView text, const TextEncoding& encoding);

}  // namespace platform
