#include "platform/text/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/core/iconv_codec.h"
#include "platform/text/encoding_detector.h"

namespace platform {

namespace {

struct ByteOrderMark {
  QByteArrayView bytes;
  const char* encoding;
};
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", "UTF-8"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
};

std::optional<QStringConverter::Encoding> QtUnicodeEncoding(const QByteArray& name) {
  if (name == "UTF-8") return QStringConverter::Utf8;
  if (name == "UTF-16LE") return QStringConverter::Utf16LE;
  if (name == "UTF-16BE") return QStringConverter::Utf16BE;
  return std::nullopt;
}

// UTF-16 up to its first U+0000; a lone surrogate becomes U+FFFD, and an odd
// byte or a high surrogate at the end (cut off) is dropped.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype units = bytes.size() / 2;
  auto unit = [&](qsizetype i) -> char16_t {
    const unsigned char a = p[2 * i];
    const unsigned char b = p[2 * i + 1];
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  QString text;
  text.reserve(units);
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t c = unit(i);
    if (c == 0) break;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 == units) break;
      if (QChar::isLowSurrogate(unit(i + 1))) {
        text += QChar(c);
        text += QChar(unit(++i));
        continue;
      }
    }
    text += QChar::isSurrogate(c) ? QChar(QChar::ReplacementCharacter) : QChar(c);
  }
  return text;
}

QString Decode(const TextEncoding& encoding, QByteArrayView bytes) {
  if (encoding.name == "UTF-16LE" || encoding.name == "UTF-16BE")
    return DecodeUtf16(bytes, encoding.name == "UTF-16BE");
  if (encoding.name == "UTF-8") {
    // Stateful: a character cut off at the end stays pending and is dropped.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
  }
  return IconvDecode(encoding.name, bytes);
}

QByteArrayView UpToFirstZeroByte(QByteArrayView bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  return zero >= 0 ? bytes.first(zero) : bytes;
}

}  // namespace

TextEncoding SystemEncoding() { return {QByteArrayLiteral("CP932")}; }
TextEncoding Utf8Encoding() { return {QByteArrayLiteral("UTF-8")}; }

DecodedText DecodeText(QByteArrayView bytes) {
  bytes = bytes.first(std::min(bytes.size(), kMaxTextBytes));
  for (const ByteOrderMark& mark : kByteOrderMarks) {
    if (bytes.startsWith(mark.bytes)) {
      const TextEncoding encoding{mark.encoding, true};
      QByteArrayView body = bytes.sliced(mark.bytes.size());
      // UTF-16 holds zero bytes in most characters: it ends at U+0000 instead.
      if (encoding.name == "UTF-8") body = UpToFirstZeroByte(body);
      return {Decode(encoding, body), encoding};
    }
  }
  bytes = UpToFirstZeroByte(bytes);
  const TextEncoding encoding = DetectEncoding(bytes);
  return {Decode(encoding, bytes), encoding};
}

std::optional<QByteArray> EncodeText(QStringView text, const TextEncoding& encoding) {
  if (const auto unicode = QtUnicodeEncoding(encoding.name)) {
    QStringEncoder encoder(*unicode, encoding.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                            : QStringConverter::Flag::Default);
    return QByteArray(encoder.encode(text));
  }
  return IconvEncode(encoding.name, text);
}

}  // namespace platform
