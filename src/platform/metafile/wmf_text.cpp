#include "platform/metafile/wmf_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "platform/core/iconv_codec.h"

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

// The Symbol font's code points 0x20..0xFF as Unicode (0 where undefined).
constexpr std::array<char16_t, 224> kSymbolTable = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
    0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E,
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C, 0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0x20AC, 0x03D2,
    0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192,
    0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A,
    0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F,
    0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE,
    0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB,
    0x23AC, 0x23AD, 0,
};

QString SymbolChar(quint8 b) {
  const char16_t c = b >= 0x20 ? kSymbolTable[b - 0x20] : 0;
  return c ? QString(QChar(c)) : QString();
}

}  // namespace

// One iconv converter to UTF-16, kept for the whole play: text records are
// decoded a character at a time. A failed open leaves it decoding Latin-1.
class TextDecoder::Converter {
 public:
  explicit Converter(const char* name) : handle_("UTF-16LE", name) {}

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
};

TextDecoder::TextDecoder() = default;
TextDecoder::~TextDecoder() = default;

TextDecoder::Converter* TextDecoder::ConverterFor(int charset) {
  auto& slot = converters_[charset];
  if (!slot) slot = std::make_unique<Converter>(CodecName(charset));
  return slot.get();
}

std::vector<TextPiece> TextDecoder::Decode(QByteArrayView bytes, int charset, bool symbolFace) {
  std::vector<TextPiece> pieces;
  const bool symbol = charset == kSymbolCharset && symbolFace;
  Converter* converter = symbol ? nullptr : ConverterFor(charset);
  for (int i = 0; i < bytes.size();) {
    const quint8 b = static_cast<quint8>(bytes[i]);
    const int n = IsLeadByte(charset, b) && i + 1 < bytes.size() ? 2 : 1;
    pieces.push_back({symbol ? SymbolChar(b) : converter->Convert(bytes.sliced(i, n)), i, n});
    i += n;
  }
  return pieces;
}

QString TextDecoder::DecodeString(QByteArrayView bytes, int charset) {
  return ConverterFor(charset)->Convert(bytes);
}

QString MapFaceName(const QString& face, int charset) {
  const QString f = face.normalized(QString::NormalizationForm_KC).toLower();
  // Symbol text is decoded to Unicode Greek and mathematics, which a Times-like
  // font has in the same proportions (fontconfig finds its metric twin).
  if (f == u"symbol") return QStringLiteral("Times New Roman");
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
