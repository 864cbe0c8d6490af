#include "platform/text/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/core/encoding/iconv_codec.h"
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

// UTF-16 up to its first U+0000; a lone surrogate becomes U+FFFD, and so does
// an odd byte or a high surrogate at the end, which a cut by the length limit
// drops instead.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian, InputEnd end) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype units = bytes.size() / 2;
  auto unit = [&](qsizetype i) -> char16_t {
    const unsigned char a = p[2 * i];
    const unsigned char b = p[2 * i + 1];
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  QString text;
  text.reserve(units + 1);
  const bool unfinished = end == InputEnd::kComplete;
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t c = unit(i);
    if (c == 0) return text;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 == units) {
        if (unfinished) text += QChar(QChar::ReplacementCharacter);
        return text;
      }
      if (QChar::isLowSurrogate(unit(i + 1))) {
        text += QChar(c);
        text += QChar(unit(++i));
        continue;
      }
    }
    text += QChar::isSurrogate(c) ? QChar(QChar::ReplacementCharacter) : QChar(c);
  }
  if (bytes.size() % 2 != 0 && unfinished) text += QChar(QChar::ReplacementCharacter);
  return text;
}

bool IsUtf16(const QByteArray& name) { return name == "UTF-16LE" || name == "UTF-16BE"; }

QString Decode(const TextEncoding& encoding, QByteArrayView bytes, InputEnd end) {
  if (IsUtf16(encoding.name)) return DecodeUtf16(bytes, encoding.name == "UTF-16BE", end);
  if (encoding.name == "UTF-8") {
    // Stateful: a character cut off at the end stays pending and is dropped;
    // stateless, it is an error like any other and becomes U+FFFD.
    QStringDecoder decoder(QStringConverter::Utf8, end == InputEnd::kMayBeCut
                                                       ? QStringConverter::Flag::ConvertInitialBom
                                                       : QStringConverter::Flag::ConvertInitialBom |
                                                             QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
  }
  return IconvDecode(encoding.name, bytes, end);
}

// The bytes up to the first zero byte; the bytes end there, not at a cut.
QByteArrayView UpToFirstZeroByte(QByteArrayView bytes, InputEnd& end) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero < 0) return bytes;
  end = InputEnd::kComplete;
  return bytes.first(zero);
}

// The bytes the viewer reads, and whether the limit cut them.
QByteArrayView LimitedBytes(QByteArrayView bytes, InputEnd& end) {
  end = bytes.size() > kMaxTextBytes ? InputEnd::kMayBeCut : InputEnd::kComplete;
  return bytes.first(std::min(bytes.size(), kMaxTextBytes));
}

const ByteOrderMark* ByteOrderMarkOf(QByteArrayView bytes) {
  for (const ByteOrderMark& mark : kByteOrderMarks)
    if (bytes.startsWith(mark.bytes)) return &mark;
  return nullptr;
}

// Decodes the bytes after a byte-order mark or without one; UTF-16 holds
// zero bytes in most characters and ends at U+0000 instead.
DecodedText DecodeBody(QByteArrayView bytes, InputEnd end, TextEncoding encoding) {
  if (!IsUtf16(encoding.name)) bytes = UpToFirstZeroByte(bytes, end);
  return {Decode(encoding, bytes, end), std::move(encoding)};
}

}  // namespace

TextEncoding SystemEncoding() { return {QByteArrayLiteral("CP932")}; }
TextEncoding Utf8Encoding() { return {QByteArrayLiteral("UTF-8")}; }

DecodedText DecodeText(QByteArrayView bytes) {
  InputEnd end;
  bytes = LimitedBytes(bytes, end);
  if (const ByteOrderMark* mark = ByteOrderMarkOf(bytes))
    return DecodeBody(bytes.sliced(mark->bytes.size()), end, {mark->encoding, true});
  bytes = UpToFirstZeroByte(bytes, end);
  Detection detection = DetectEncoding(bytes, end);
  if (detection.text) return {std::move(*detection.text), std::move(detection.encoding)};
  return DecodeBody(bytes, end, std::move(detection.encoding));
}

DecodedText DecodeText(QByteArrayView bytes, const QByteArray& encoding) {
  InputEnd end;
  bytes = LimitedBytes(bytes, end);
  const ByteOrderMark* mark = ByteOrderMarkOf(bytes);
  if (mark != nullptr && encoding == mark->encoding)
    return DecodeBody(bytes.sliced(mark->bytes.size()), end, {encoding, true});
  return DecodeBody(bytes, end, {encoding});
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
