/*
 * Draws the two kinds of EMF+ text: laid-out strings, and driver strings whose glyphs carry their
 * own positions. Both start from a font sized in target pixels and a painter transform from which
 * that size has been divided out, so the drawing methods must multiply world coordinates by the
 * same scale. The shared entry point reads the brush, sets the painter up and restores it, and
 * leaves the rest of the record to the method for its type.
 */
#include <QGlyphRun>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/metafile_paint.h"

// The EMF+ text records.

namespace platform::emf {
namespace {

using namespace plus;

constexpr quint16 kColorFlag = 0x8000;
// Compared with the largest coefficient left once the mean scale is taken out: scales of 16 and
// 0.25 have mean 2 and leave 8 and 0.125, just within the limit.
constexpr double kMaxTextStretch = 8;
constexpr quint32 kNoWrapFlag = 0x1000, kNoClipFlag = 0x4000;  // StringFormatFlags
constexpr quint32 kCmapLookup = 1, kRealizedAdvance = 4;       // DriverStringOptionsFlags

}  // namespace

QFont Player::PlusFont(int fontId, double* scale) const {
  const auto* f = std::get_if<plus::Font>(&plusObjects_[static_cast<std::size_t>(fontId & 0x3F)]);
  if (!f) return {};
  // The square root of the determinant is the mean scale of both axes: scaling by 2 and 8 gives 4.
  // An em of 10 in unit 0 or 1 then becomes 40 pixels.
  const QTransform t = PlusTransform();
  *scale = std::sqrt(std::abs(t.determinant()));
  const double em = f->unit == 0 || f->unit == 1 ? f->emSize * *scale
                                                 : f->emSize * UnitScale(f->unit, part_.dpi) *
                                                       std::sqrt(std::abs(deviceToTarget_.determinant()));
  QFont font(wmf::ResolveFamily(f->family, 1, 0));
  // Qt needs a pixel size above zero, and the upper bound limits the glyphs to be rendered.
  font.setPixelSize(std::clamp(qRound(em), 1, static_cast<int>(wmf::kMaxTextPixels)));
  // Style is a set of bits: 5 is bold and underlined.
  font.setBold(f->style & 1);
  font.setItalic(f->style & 2);
  font.setUnderline(f->style & 4);
  font.setStrikeOut(f->style & 8);
  return font;
}

void Player::ExecutePlusTextRecord(quint16 type, quint16 flags, ByteReader& in) {
  const quint32 brushId = in.u32();
  double scale = 1;
  const QFont font = PlusFont(flags, &scale);
  if (font.family().isEmpty() || scale <= 0) return;
  const QBrush brush = PlusBrush(brushId, flags & kColorFlag).brush;
  // Glyphs are drawn through the transform, at its scale and shear: one
  // stretched far along an axis would have FreeType render a glyph of many
  // thousand pixels, which Qt 6.4 does not survive.
  const QTransform t = QTransform::fromScale(1 / scale, 1 / scale) * PlusTransform();
  // The mean scale is already in the font size, so this sees only what is left: scales of 2 and 8
  // leave 0.5 and 2, a stretch of 2.
  const double stretch =
      std::max({std::abs(t.m11()), std::abs(t.m12()), std::abs(t.m21()), std::abs(t.m22())});
  if (!std::isfinite(stretch) || stretch > kMaxTextStretch ||
      font.pixelSize() * stretch > wmf::kMaxTextPixels)
    return;
  painter_.save();
  // Combined with the painter's transform, not put in its place. One world unit is now `scale`
  // units of the painter.
  painter_.setWorldTransform(t, true);
  painter_.setFont(font);
  painter_.setPen(QPen(brush, 0));
  if (type == plus::kDrawString)
    DrawPlusString(in, scale);
  else
    DrawPlusDriverString(in, font, scale);
  painter_.restore();
}

void Player::DrawPlusString(ByteReader& in, double scale) {
  const quint32 formatId = in.u32();
  const quint32 length = std::min<quint32>(in.u32(), 1 << 16);
  const QRectF box = ReadRect(in, false);
  const QByteArrayView text = in.bytes(qsizetype{length} * 2);
  if (!in.ok()) return;
  // The id comes straight from the record, so it is checked against the 64 slots; an id out of
  // range or a slot of another type means the default format.
  const auto* format = formatId < 64 ? std::get_if<StringFormat>(&plusObjects_[formatId]) : nullptr;
  const StringFormat f = format ? *format : StringFormat{};
  static constexpr int kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static constexpr int kLineAlign[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  int flags = kAlign[f.align] | kLineAlign[f.lineAlign];
  if (!(f.flags & kNoWrapFlag)) flags |= Qt::TextWordWrap;
  const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), length);
  const QRectF r(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
  if (r.width() > 0 && r.height() > 0) {
    painter_.drawText(r, flags | (f.flags & kNoClipFlag ? Qt::TextDontClip : 0), s);
  } else {  // no layout box: aligned on its corner
    // Wrapping must go, since a box of zero width would break the text at each chance, and
    // clipping must go, or nothing would show.
    painter_.drawText(QRectF(r.topLeft(), QSizeF(0, 0)), (flags & ~Qt::TextWordWrap) | Qt::TextDontClip, s);
  }
}

void Player::DrawPlusDriverString(ByteReader& in, const QFont& font, double scale) {
  const quint32 options = in.u32(), matrixPresent = in.u32();
  const quint32 count = std::min<quint32>(in.u32(), 1 << 16);
  const QByteArrayView codes = in.bytes(qsizetype{count} * 2);
  std::vector<QPointF> positions = ReadPoints(in, count, false);
  const QTransform matrix = matrixPresent ? ReadMatrix(in) : QTransform();
  // Each glyph needs a position, and a matrix that flattens the plane leaves nothing to draw.
  if (!in.ok() || positions.size() != count || count == 0 || !matrix.isInvertible()) return;
  QList<quint32> glyphs(count);
  // Codes are little-endian pairs: bytes 34 12 give 0x1234. The casts stop a signed char from
  // spreading its sign into the upper bits.
  for (quint32 i = 0; i < count; ++i)
    glyphs[i] = static_cast<quint8>(codes[2 * i]) | static_cast<quint8>(codes[2 * i + 1]) << 8;
  // From world units to the painter's. The matrix below is wrapped in the same scale, so at scale
  // 4 its translation by 5 moves glyphs by 20.
  for (QPointF& p : positions) p *= scale;
  // The matrix applies in world units, around the glyphs' positions.
  painter_.setWorldTransform(
      QTransform::fromScale(1 / scale, 1 / scale) * matrix * QTransform::fromScale(scale, scale), true);
  if (options & kCmapLookup) {  // characters
    const QFontMetricsF metrics(font);
    for (quint32 i = 0; i < count; ++i) {
      const QChar c(static_cast<char16_t>(glyphs[i]));
      // Only the first recorded position counts here; each later one is the previous plus that
      // character's width, already in the painter's units.
      if (options & kRealizedAdvance && i > 0)
        positions[i] = positions[i - 1] +
                       QPointF(metrics.horizontalAdvance(QChar(static_cast<char16_t>(glyphs[i - 1]))), 0);
      painter_.drawText(positions[i], QString(c));
    }
    return;
  }
  // Glyph indices of the font, which match only where the writer's font is
  // the one found here.
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return;
  if (options & kRealizedAdvance) {
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    // Entry i - 1 moves glyph i, hence the bound includes size(). Glyphs beyond the advances found
    // keep their recorded positions.
    for (quint32 i = 1; i < count && i <= static_cast<quint32>(advances.size()); ++i)
      positions[i] = positions[i - 1] + advances[i - 1];
  }
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(QList<QPointF>(positions.begin(), positions.end()));
  // The positions are complete in themselves, so the run's origin stays at zero.
  painter_.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace platform::emf
