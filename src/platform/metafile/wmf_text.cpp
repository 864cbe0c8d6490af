#include "platform/metafile/wmf_text.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <cerrno>

#include "platform/core/encoding/iconv_codec.h"
#include "platform/metafile/wmf_symbol_fonts.h"

namespace platform::wmf {
namespace {

// Code page of each Windows character set; nullptr means Windows-1252.
const char* CodecName(int charset) {
  switch (charset) {
    case 128:
      return "CP932";
    case 129:
      return "CP949";
    case 130:
      return "JOHAB";
    case 134:
      return "GBK";
    case 136:
      return "BIG5";
    case 161:
      return "CP1253";
    case 162:
      return "CP1254";
    case 163:
      return "CP1258";
    case 177:
      return "CP1255";
    case 178:
      return "CP1256";
    case 186:
      return "CP1257";
    case 204:
      return "CP1251";
    case 222:
      return "CP874";
    case 238:
      return "CP1250";
    case 77:
      return "MACINTOSH";
    case 255:
      return "CP437";
    default:
      return "CP1252";
  }
}

// Lead bytes of the double-byte character sets.
bool IsLeadByte(int charset, quint8 b) {
  switch (charset) {
    case 128:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 129:
    case 130:
    case 134:
    case 136:
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

}  // namespace

// One iconv converter to UTF-16, kept for the whole play: text records are
// decoded a character at a time. A failed open leaves it decoding Latin-1.
class TextDecoder::Converter {
 public:
  explicit Converter(const char* name) : handle_("UTF-16LE", name) {}

  // A single byte, decoded once: most text records are a character or two.
  const QString& Byte(quint8 byte) {
    if (!decoded_[byte]) {
      const char c = static_cast<char>(byte);
      bytes_[byte] = Convert(QByteArrayView(&c, 1));
      decoded_[byte] = true;
    }
    return bytes_[byte];
  }

  QString Convert(QByteArrayView bytes) {
    if (!handle_.valid()) return QString::fromLatin1(bytes);
    iconv_t cd = handle_.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
      if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
      if (errno == E2BIG || outLeft < 2) break;
      // an undecodable byte becomes U+FFFD and decoding goes on after it
      *dst++ = static_cast<char>(0xFD);
      *dst++ = static_cast<char>(0xFF);
      outLeft -= 2;
      ++in;
      --inLeft;
    }
    const qsizetype written = dst - out.data();
    return QString(reinterpret_cast<const QChar*>(out.constData()), written / 2);
  }

 private:
  IconvHandle handle_;
  std::array<QString, 256> bytes_;
  std::bitset<256> decoded_;
};

TextDecoder::TextDecoder() = default;
TextDecoder::~TextDecoder() = default;

TextDecoder::Converter* TextDecoder::ConverterFor(int charset) {
  auto& slot = converters_[charset];
  if (!slot) slot = std::make_unique<Converter>(CodecName(charset));
  return slot.get();
}

std::vector<TextPiece> TextDecoder::Decode(QByteArrayView bytes, int charset, SymbolFont font) {
  std::vector<TextPiece> pieces;
  if (font != SymbolFont::kNone) {  // one byte a character, whatever the charset says
    for (int i = 0; i < bytes.size(); ++i) {
      const char32_t c = SymbolFontCharacter(font, static_cast<quint8>(bytes[i]));
      pieces.push_back({c ? QString::fromUcs4(&c, 1) : QString(), i, 1});
    }
    return pieces;
  }
  Converter* converter = ConverterFor(charset);
  for (int i = 0; i < bytes.size();) {
    const int n = IsLeadByte(charset, static_cast<quint8>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    const QString text =
        n == 1 ? converter->Byte(static_cast<quint8>(bytes[i])) : converter->Convert(bytes.sliced(i, n));
    pieces.push_back({text, i, n});
    i += n;
  }
  return pieces;
}

QString TextDecoder::DecodeString(QByteArrayView bytes, int charset) {
  return ConverterFor(charset)->Convert(bytes);
}

QString MapFaceName(const QString& face, int charset) {
  const QString f = face.normalized(QString::NormalizationForm_KC).toLower();
  // Symbol and MT Extra text is decoded to Unicode Greek and mathematics, which a Times-like
  // font has in the same proportions (fontconfig finds its metric twin); the
  // dingbat fonts' symbols are all in Symbola.
  switch (SymbolFontOf(face.toLatin1())) {
    case SymbolFont::kNone:
      break;
    case SymbolFont::kSymbol:
    case SymbolFont::kMtExtra:
      return QStringLiteral("Times New Roman");
    default:
      return QStringLiteral("Symbola");
  }
  const bool proportional =
      f.contains(u"ms p") || f.contains(u"ui gothic") || f.contains(u"pゴシック") || f.contains(u"p明朝");
  if (f.contains(u"明朝") || f.contains(u"mincho"))
    return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
  const bool japanese = charset == kShiftJisCharset || f.startsWith(u"ms ");
  if (f.contains(u"ゴシック") || (japanese && (f.contains(u"gothic") || f.isEmpty())))
    return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
  return face;
}

}  // namespace platform::wmf
