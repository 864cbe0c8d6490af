#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_records.h"

// TextOut and ExtTextOut.

namespace platform::wmf {
namespace {

constexpr int kEtoOpaque = 0x0002;
constexpr int kEtoClipped = 0x0004;
constexpr int kTaUpdateCp = 0x0001;
constexpr int kTaRight = 0x0002;
constexpr int kTaCenter = 0x0006;
constexpr int kTaBottom = 0x0008;
constexpr int kTaBaseline = 0x0018;
// Text taller than this (in device pixels) is not drawn: it could only show a
// fragment of one glyph, and rasterising it costs without bound.
constexpr double kMaxTextPixels = 8192;
constexpr double kDefaultFontPixels = 16;

}  // namespace

bool Player::ExecuteTextRecord(quint16 function, ByteReader& in) {
  if (function == kTextOut) {
    const int length = in.i16();
    const QByteArrayView text = in.bytes(std::max(0, length));
    in.skip(length & 1);
    const int y = in.i16(), x = in.i16();
    if (in.ok()) DrawText(QPointF(x, y), text, 0, std::nullopt, {});
    return true;
  }
  if (function != kExtTextOut) return false;
  const int y = in.i16(), x = in.i16(), length = in.i16(), options = in.u16();
  std::optional<QRectF> rect;
  if (options & (kEtoOpaque | kEtoClipped)) {
    const int l = in.i16(), t = in.i16(), r = in.i16(), b = in.i16();
    rect = MapRect(l, t, r, b);
  }
  const QByteArrayView text = in.bytes(std::max(0, length));
  in.skip(length & 1);
  if (!in.ok()) return true;
  std::vector<int> dx;
  if (in.remaining() >= qsizetype{length} * 2)
    for (int i = 0; i < length; ++i) dx.push_back(in.i16());
  DrawText(QPointF(x, y), text, options, rect, dx);
  return true;
}

// The family to ask Qt for. Where fontconfig has no such face it may offer a
// symbol font (dingbats for "Impact"); then the face's generic family is used.
// Qt reads the installed fonts once a process, so each answer holds for every
// later play.
QString Player::FamilyFor(const Font& f) {
  static std::mutex mutex;
  static std::map<QByteArray, QString> families;
  const std::lock_guard lock(mutex);
  const QByteArray key = f.face + char(f.charset) + char(f.pitchAndFamily);
  if (auto it = families.find(key); it != families.end()) return it->second;
  QString family = MapFaceName(decoder_.DecodeString(f.face, f.charset), f.charset);
  const QString resolved = QFontInfo(QFont(family)).family();
  if (QFontDatabase::writingSystems(resolved).contains(QFontDatabase::Symbol) &&
      resolved.compare(family, Qt::CaseInsensitive) != 0) {
    const int generic = f.pitchAndFamily >> 4;
    family = (f.pitchAndFamily & 3) == 1 || generic == 3 ? QStringLiteral("monospace")
             : generic == 1                              ? QStringLiteral("serif")
                                                         : QStringLiteral("sans-serif");
  }
  families.emplace(key, family);
  return family;
}

QFont Player::QtFont(const Font& f) {
  QFont font(FamilyFor(f));
  const double height = f.height == 0 ? kDefaultFontPixels : std::abs(f.height * ScaleY());
  font.setPixelSize(std::max(1, qRound(height)));
  if (f.height > 0) {  // a cell height: the em is the cell less the internal leading
    const QFontMetricsF m(font);
    font.setPixelSize(std::max(1, qRound(height * font.pixelSize() / std::max(1.0, m.height()))));
  }
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setKerning(false);
  if (f.width > 0) {
    const double average = QFontMetricsF(font).averageCharWidth();
    if (average > 0)
      font.setStretch(std::clamp(qRound(100 * std::abs(f.width * ScaleX()) / average), 1, 4000));
  }
  return font;
}

double Player::TextFont::Advance(const QString& text) {
  auto it = advances.find(text);
  if (it == advances.end()) it = advances.insert(text, metrics.horizontalAdvance(text));
  return *it;
}

Player::TextFont& Player::CurrentTextFont() {
  const Font& f = state_.font;
  // The escapement is left out: it turns the painter, not the font.
  TextFontKey key(f.face, f.charset, f.pitchAndFamily, f.height, f.width, f.weight, f.italic, f.underline,
                  f.strikeOut, ScaleX(), ScaleY());
  auto it = textFonts_.find(key);
  if (it == textFonts_.end()) {
    const QFont font = QtFont(f);
    it = textFonts_.emplace(std::move(key), TextFont{font, QFontMetricsF(font), SymbolFontOf(f.face), {}})
             .first;
  }
  return it->second;
}

void Player::DrawText(QPointF logical, QByteArrayView text, int options, std::optional<QRectF> rect,
                      const std::vector<int>& dx) {
  const State& s = state_;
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
        for (int i = p.firstByte; i < p.firstByte + p.byteCount; ++i)
          a += dx[static_cast<std::size_t>(i)] * sx;
      } else {
        a = textFont.Advance(p.text) + s.charExtra * sx;
        if (s.breakCount > 0 && p.text == u" ") a += s.breakExtra * sx / s.breakCount;
      }
      advance.push_back(a);
      width += a;
    }
  }

  const QPointF origin =
      Map(updateCp ? s.position.x() : logical.x(), updateCp ? s.position.y() : logical.y());
  double x = 0;
  if ((s.textAlign & kTaCenter) == kTaCenter)
    x = -width / 2;
  else if (s.textAlign & kTaRight)
    x = -width;
  const int vertical = s.textAlign & kTaBaseline;
  const double baseline = vertical == kTaBaseline ? 0
                          : vertical == kTaBottom ? -metrics.descent()
                                                  : metrics.ascent();
  if (updateCp) state_.position.rx() += (s.textAlign & kTaRight ? -width : width) / (sx > 0 ? sx : 1);

  // Set outside the save, the font stays with the painter for the records
  // after: setting it again would have Qt look up its face again.
  if (painterFont_ != &textFont) {
    painter_.setFont(textFont.font);
    painterFont_ = &textFont;
  }
  painter_.save();
  if (options & kEtoClipped && rect) painter_.setClipRect(*rect, Qt::IntersectClip);
  painter_.translate(origin);
  if (s.font.escapement != 0) painter_.rotate(-s.font.escapement / 10.0);
  // The text's background is this one box over the whole string, spacing
  // included; the painter itself must not fill behind each piece again.
  if (opaqueBox)
    painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), QColor(s.bkColor));
  painter_.setBackgroundMode(Qt::TransparentMode);
  painter_.setPen(QColor(s.textColor));
  if (!piecewise) {
    QString whole;
    for (const TextPiece& p : pieces) whole += p.text;
    painter_.drawText(QPointF(x, baseline), whole);
  } else {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      painter_.drawText(QPointF(x, baseline), pieces[i].text);
      x += advance[i];
    }
  }
  painter_.restore();
}

}  // namespace platform::wmf
