/*
 * Draws the text records of an enhanced metafile. A small text record is first rebuilt as a full
 * one, so DrawText handles each kind: it finds the string and spacing by their offsets in the
 * record, splits the text into pieces, works out an advance for each and either paints the run or
 * adds its outline to the open path. Fonts come from CurrentTextFont, which keeps them in
 * textFonts_ by their properties and scale. DrawText also moves the current position when the text
 * alignment asks for it.
 */
#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"

// ExtTextOutW, ExtTextOutA and SmallTextOut.

namespace platform::emf {
namespace {

constexpr int kEtoNoRect = 0x0100;
constexpr int kEtoSmallChars = 0x0200;
constexpr int kEtoPdy = 0x2000;
constexpr quint32 kGmAdvanced = 2;
// Limits the work for one record and keeps the byte counts, at two bytes a character, far from
// overflow.
constexpr quint32 kMaxChars = 1 << 16;

// The characters of a UTF-16 string, surrogate pairs kept together, with the
// units they came from; symbol fonts' private-use codes become their symbols.
std::vector<wmf::TextPiece> Pieces(QStringView text, wmf::SymbolFont symbol) {
  std::vector<wmf::TextPiece> pieces;
  for (int i = 0; i < text.size();) {
    const char16_t c = text[i].unicode();
    const int n = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    QString piece = text.sliced(i, n).toString();
    // The low byte picks the symbol, so 0x00B7 and 0xF0B7 give the same one. A code without a
    // symbol becomes an empty piece, kept so that its spacing still counts.
    if (symbol != wmf::SymbolFont::kNone && n == 1 && (c < 0x100 || (c >= 0xF000 && c <= 0xF0FF))) {
      const char32_t s = wmf::SymbolFontCharacter(symbol, static_cast<quint8>(c & 0xFF));
      piece = s ? QString::fromUcs4(&s, 1) : QString();
    }
    pieces.push_back({piece, i, n});
    i += n;
  }
  return pieces;
}

}  // namespace

wmf::TextFont& Player::CurrentTextFont() {
  const wmf::Font& f = state_.font.font;
  // What shapes the font has to be in the key, the scale included, or a stale font would be found.
  // The escapement is left out because DrawText turns the run itself.
  TextFontKey key(state_.font.face, f.charset, f.pitchAndFamily, f.height, f.width, f.weight, f.italic,
                  f.underline, f.strikeOut, ScaleX(), ScaleY());
  auto it = textFonts_.find(key);
  if (it == textFonts_.end()) {
    const QString family = wmf::ResolveFamily(state_.font.face, f.charset, f.pitchAndFamily);
    const QFont font = wmf::BuildFont(family, f, ScaleX(), ScaleY());
    it = textFonts_
             .emplace(std::move(key), wmf::TextFont{font, QFontMetricsF(font), wmf::SymbolFontOf(f.face), {}})
             .first;
  }
  // DrawText compares this entry's address with painterFont_, so entries must stay where they are
  // while that pointer is in use.
  return it->second;
}

bool Player::ExecuteTextRecord(quint32 type, ByteReader& in, QByteArrayView record) {
  if (type == kExtTextOutW || type == kExtTextOutA) {
    DrawText(in, record, type == kExtTextOutW);
    return true;
  }
  if (type != kSmallTextOut) return false;
  // Rebuilt as the ExtTextOut it abbreviates, so that one path draws both.
  const int x = in.i32(), y = in.i32();
  const quint32 chars = in.u32(), options = in.u32(), mode = in.u32();
  in.skip(8);  // scales
  QByteArray rect(16, '\0');
  if (!(options & kEtoNoRect)) rect = in.bytes(16).toByteArray();
  const bool wide = !(options & kEtoSmallChars);
  const QByteArrayView text = in.bytes(std::min(chars, kMaxChars) * (wide ? 2 : 1));
  if (!in.ok()) return true;
  // 76 bytes are the fixed part of a full record, and the string follows at once, hence the 76
  // stored at offset 48. The spacing offset at 72 stays 0, which makes DrawText measure the
  // characters with the font.
  QByteArray ext(76, '\0');
  auto put = [&ext](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) ext[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(0, wide ? kExtTextOutW : kExtTextOutA);
  put(24, mode);
  put(36, static_cast<quint32>(x));
  put(40, static_cast<quint32>(y));
  put(44, static_cast<quint32>(text.size() / (wide ? 2 : 1)));
  put(48, 76);
  put(52, options & ~static_cast<quint32>(kEtoNoRect | kEtoSmallChars));
  ext.replace(56, 16, rect);
  ext += text.toByteArray();
  ByteReader again(ext);
  // DrawText expects a reader past the type and size, while its offsets count from the record's
  // start.
  again.skip(8);
  DrawText(again, ext, wide);
  return true;
}

void Player::DrawText(ByteReader& in, QByteArrayView record, bool wide) {
  in.skip(16);  // bounds
  const quint32 graphicsMode = in.u32();
  in.skip(8);  // scales, for GM_COMPATIBLE on other devices
  const int x = in.i32(), y = in.i32();
  const quint32 chars = std::min(in.u32(), kMaxChars), offString = in.u32(), options = in.u32();
  const int l = in.i32(), t = in.i32(), r = in.i32(), b = in.i32();
  const quint32 offDx = in.u32();
  if (!in.ok()) return;
  const State& s = state_;
  std::optional<QRectF> rect;
  if (options & (wmf::kEtoOpaque | wmf::kEtoClipped) && r > l && b > t)
    rect = transform_.mapRect(QRectF(QPointF(l, t), QPointF(r, b)));
  // Painted before the string is looked at, so a record without text still fills its rectangle.
  if (options & wmf::kEtoOpaque && rect && !path_) painter_.fillRect(*rect, QColor(s.bkColor));
  ByteReader strings(record);
  strings.skip(offString);
  const QByteArrayView text = strings.bytes(chars * (wide ? 2 : 1));
  if (!strings.ok() || text.isEmpty() || std::abs(s.font.font.height * ScaleY()) > wmf::kMaxTextPixels)
    return;

  wmf::TextFont& textFont = CurrentTextFont();
  const std::vector<wmf::TextPiece> pieces =
      wide ? Pieces(QStringView(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2),
                    textFont.symbol)
           : decoder_.Decode(text, s.font.font.charset, textFont.symbol);
  // The spacing array: an advance a character (two values with ETO_PDY), logical units.
  const int step = options & kEtoPdy ? 2 : 1;
  ByteReader dxIn(record);
  dxIn.skip(offDx);
  std::vector<int> dx;
  // The array is used if it is there in full: 10 characters with kEtoPdy need 80 bytes. Otherwise
  // `dx` stays empty and the font's own advances apply.
  if (offDx != 0 && static_cast<quint64>(dxIn.remaining()) >= quint64{chars} * 4 * step && dxIn.ok()) {
    dx.reserve(chars);
    for (quint32 i = 0; i < chars; ++i) {
      dx.push_back(dxIn.i32());
      if (step == 2) dxIn.skip(4);
    }
  }
  const double sx = ScaleX();
  std::vector<double> advance;
  double width = 0;
  for (const wmf::TextPiece& p : pieces) {
    double a = 0;
    if (!dx.empty()) {
      // A piece made of several units takes the sum of their spacings, so a surrogate pair with 12
      // and 0 advances by 12.
      for (int i = p.firstByte; i < p.firstByte + p.byteCount && i < static_cast<int>(dx.size()); ++i)
        a += dx[static_cast<std::size_t>(i)] * sx;
    } else {
      a = textFont.Advance(p.text);
    }
    advance.push_back(a);
    width += a;
  }

  const bool updateCp = s.textAlign & wmf::kTaUpdateCp;
  const QPointF origin = Map(updateCp ? s.position : QPointF(x, y));
  // Must come after `origin`, since `s` refers to the same state. The width is scaled, so it is
  // divided back to logical units: 200 at scale 2 moves the position by 100.
  if (updateCp) state_.position.rx() += (s.textAlign & wmf::kTaRight ? -width : width) / (sx > 0 ? sx : 1);
  // Escapement counts tenths of a degree: 900 is 90. The transform's rotation joins in advanced
  // mode only, with m12 negated because y runs downwards.
  double angle = s.font.font.escapement / 10.0;
  if (graphicsMode == kGmAdvanced) angle += std::atan2(-transform_.m12(), transform_.m11()) * 180 / M_PI;

  wmf::TextRun run{origin,    angle,       s.textAlign, s.bkMode == 2 && !(options & wmf::kEtoOpaque),
                   s.bkColor, s.textColor, std::nullopt};
  const std::vector<double> advances = dx.empty() ? std::vector<double>() : advance;
  if (path_) {  // inside BeginPath..EndPath the glyphs' outlines join the path
    path_->addPath(wmf::TextRunOutline(textFont.font, textFont.metrics, run, pieces, advances, width));
    return;
  }
  // Setting the font is skipped while the painter still has this one, which holds as long as a
  // font set elsewhere also updates painterFont_.
  if (painterFont_ != &textFont) {
    painter_.setFont(textFont.font);
    painterFont_ = &textFont;
  }
  if (options & wmf::kEtoClipped && rect) run.clip = *rect;
  wmf::PaintTextRun(painter_, textFont.metrics, run, pieces, advances, width);
}

}  // namespace platform::emf
