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

// Turns the first kMaxTextBytes of a file into text; bytes beyond them only
// tell that the limit cut the file. A byte-order mark picks UTF-8 or UTF-16;
// otherwise DetectEncoding decides. The text ends at the first zero byte (the
// first U+0000 in UTF-16); a character cut by the limit is dropped, while one
// left unfinished by the file's own end is undecodable; undecodable bytes
// become U+FFFD. Never fails.
DecodedText DecodeText(QByteArrayView bytes);

// The same in an encoding chosen by hand (an iconv name, or UTF-8, UTF-16LE,
// UTF-16BE): only that encoding's own byte-order mark is skipped and noted.
DecodedText DecodeText(QByteArrayView bytes, const QByteArray& encoding);

// The bytes of a text in an encoding (with its byte-order mark when it had
// one), or nullopt when the encoding cannot hold one of its characters.
std::optional<QByteArray> EncodeText(QStringView text, const TextEncoding& encoding);

}  // namespace platform
