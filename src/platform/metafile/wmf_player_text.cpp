/*
 * Reads the two text records and paints their strings. ExecuteTextRecord brings both layouts to
 * one DrawText call, which takes a cached font, has the decoder split the bytes into characters,
 * works out their advances where needed and passes the run to PaintTextRun. Fonts are shared
 * between records through textFonts_, and painterFont_ remembers which entry the painter holds.
 */
#include <algorithm>
#include <cmath>

#include "platform/metafile/metafile_font.h"
#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_records.h"

// TextOut and ExtTextOut.

namespace platform::wmf {
bool Player::ExecuteTextRecord(quint16 function, ByteReader& in) {
  if (function == kTextOut) {
    const int length = in.i16();
    const QByteArrayView text = in.bytes(std::max(0, length));
    // Strings are padded to an even length: 5 bytes are followed by one to skip. Here the position
    // comes after the text, in kExtTextOut before it.
    in.skip(length & 1);
    const int y = in.i16(), x = in.i16();
    if (in.ok()) DrawText(QPointF(x, y), text, 0, std::nullopt, {});
    return true;
  }
  if (function != kExtTextOut) return false;
  const int y = in.i16(), x = in.i16(), length = in.i16(), options = in.u16();
  std::optional<QRectF> rect;
  // The rectangle is in the record only with one of these flags; reading it without them would eat
  // into the text.
  if (options & (kEtoOpaque | kEtoClipped)) {
    const int l = in.i16(), t = in.i16(), r = in.i16(), b = in.i16();
    rect = MapRect(l, t, r, b);
  }
  const QByteArrayView text = in.bytes(std::max(0, length));
  in.skip(length & 1);
  if (!in.ok()) return true;
  std::vector<int> dx;
  // The spacing array is taken whole or not at all, since DrawText indexes it by byte and needs an
  // entry for each one.
  if (in.remaining() >= qsizetype{length} * 2)
    for (int i = 0; i < length; ++i) dx.push_back(in.i16());
  DrawText(QPointF(x, y), text, options, rect, dx);
  return true;
}

// painterFont_ keeps the address of an entry, so entries must not move while it points at them.
// The scale is part of the key, so a changed mapping gets a font of its own.
TextFont& Player::CurrentTextFont() {
  const Font& f = state_.font;
  // The escapement is left out: it turns the painter, not the font.
  TextFontKey key(f.face, f.charset, f.pitchAndFamily, f.height, f.width, f.weight, f.italic, f.underline,
                  f.strikeOut, ScaleX(), ScaleY());
  auto it = textFonts_.find(key);
  if (it == textFonts_.end()) {
    const QString family =
        ResolveFamily(decoder_.DecodeString(f.face, f.charset), f.charset, f.pitchAndFamily);
    const QFont font = BuildFont(family, f, ScaleX(), ScaleY());
    it = textFonts_.emplace(std::move(key), TextFont{font, QFontMetricsF(font), SymbolFontOf(f.face), {}})
             .first;
  }
  return it->second;
}

void Player::DrawText(QPointF logical, QByteArrayView text, int options, std::optional<QRectF> rect,
                      const std::vector<int>& dx) {
  const State& s = state_;
  // Filled before the empty check, so a record without text can still paint its rectangle.
  if (options & kEtoOpaque && rect) painter_.fillRect(*rect, QColor(s.bkColor));
  if (text.isEmpty() || std::abs(s.font.height * ScaleY()) > kMaxTextPixels) return;
  TextFont& textFont = CurrentTextFont();
  const QFontMetricsF& metrics = textFont.metrics;
  const std::vector<TextPiece> pieces = decoder_.Decode(text, s.font.charset, textFont.symbol);

  const bool updateCp = s.textAlign & kTaUpdateCp;
  const bool opaqueBox = s.bkMode == kOpaque && !(options & kEtoOpaque);
  const bool piecewise = !dx.empty() || s.charExtra != 0 || s.breakExtra != 0;
  // Left-aligned text drawn whole, with no box behind it, never needs its width.
  const bool needsWidth = piecewise || updateCp || opaqueBox || (s.textAlign & kTaCenter) != 0;

  // Advances in device pixels: the spacing array where there is one, else the font's.
  const double sx = std::abs(ScaleX());
  std::vector<double> advance;
  double width = 0;
  if (needsWidth) {
    for (const TextPiece& p : pieces) {
      double a = 0;
      if (!dx.empty()) {
        // A two-byte character takes the sum of its two entries: 10 and 0 at a scale of 0.5 make 5
        // pixels.
        for (int i = p.firstByte; i < p.firstByte + p.byteCount; ++i)
          a += dx[static_cast<std::size_t>(i)] * sx;
      } else {
        a = textFont.Advance(p.text) + s.charExtra * sx;
        // The extra is shared out among the spaces: breakExtra 12 over 4 breaks at a scale of 0.5
        // adds 1.5 pixels to each.
        if (s.breakCount > 0 && p.text == u" ") a += s.breakExtra * sx / s.breakCount;
      }
      advance.push_back(a);
      width += a;
    }
  }

  // Taken before the position moves below, since the run starts at the old one.
  const QPointF origin =
      Map(updateCp ? s.position.x() : logical.x(), updateCp ? s.position.y() : logical.y());
  // The width goes back to logical units: 30 pixels at a scale of 0.5 move the position by 60.
  if (updateCp) state_.position.rx() += (s.textAlign & kTaRight ? -width : width) / (sx > 0 ? sx : 1);

  // Set outside the run's save, the font stays with the painter for the
  // records after: setting it again would have Qt look up its face again.
  if (painterFont_ != &textFont) {
    painter_.setFont(textFont.font);
    painterFont_ = &textFont;
  }
  // Escapement is in tenths of a degree, so 900 turns the run by 90.
  TextRun run{origin, s.font.escapement / 10.0, s.textAlign, opaqueBox, s.bkColor, s.textColor, std::nullopt};
  if (options & kEtoClipped && rect) run.clip = *rect;
  PaintTextRun(painter_, metrics, run, pieces, piecewise ? advance : std::vector<double>(), width);
}

}  // namespace platform::wmf
