#pragma once

#include <QByteArrayView>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/metafile/wmf_symbol_fonts.h"

namespace platform::wmf {

// One character of a byte string: its text and which bytes it came from, so
// that per-byte spacing arrays can be summed per character.
struct TextPiece {
  QString text;
  int firstByte = 0;
  int byteCount = 1;
};

// Decodes the byte strings of text records by the font's character set
// (Shift-JIS as CP932, GB2312 as GBK, Big5, Hangul, the Windows code pages),
// or by the symbol font's own table. Keeps one converter per character set.
class TextDecoder {
 public:
  TextDecoder();
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  std::vector<TextPiece> Decode(QByteArrayView bytes, int charset, SymbolFont font);
  QString DecodeString(QByteArrayView bytes, int charset);

 private:
  class Converter;
  Converter* ConverterFor(int charset);
  std::map<int, std::unique_ptr<Converter>> converters_;
};

// The family to ask for in place of a face name of the file: Japanese Mincho
// and Gothic faces become the IPA fonts, symbol fonts an installed font with
// their characters; others are left to fontconfig.
QString MapFaceName(const QString& face, int charset);

inline constexpr int kShiftJisCharset = 128;

}  // namespace platform::wmf
