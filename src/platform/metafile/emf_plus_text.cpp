#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/metafile_paint.h"

// The EMF+ text records.

namespace platform::emf {
namespace {

using namespace plus;

constexpr quint16 kColorFlag = 0x8000;
constexpr double kMaxTextStretch = 8;

}  // namespace

QFont Player::PlusFont(int fontId, double* scale) const {
  const auto* f = std::get_if<plus::Font>(&plusObjects_[static_cast<std::size_t>(fontId & 0x3F)]);
  if (!f) return {};
  const QTransform t = PlusTransform();
  *scale = std::sqrt(std::abs(t.determinant()));
  const double em = f->unit == 0 || f->unit == 1 ? f->emSize * *scale
                                                 : f->emSize * UnitScale(f->unit, part_.dpi) *
                                                       std::sqrt(std::abs(deviceToTarget_.determinant()));
  QFont font(wmf::ResolveFamily(f->family, 1, 0));
  font.setPixelSize(std::clamp(qRound(em), 1, static_cast<int>(wmf::kMaxTextPixels)));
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
  const double stretch =
      std::max({std::abs(t.m11()), std::abs(t.m12()), std::abs(t.m21()), std::abs(t.m22())});
  if (!std::isfinite(stretch) || stretch > kMaxTextStretch ||
      font.pixelSize() * stretch > wmf::kMaxTextPixels)
    return;
  painter_.save();
  painter_.setWorldTransform(t, true);
  painter_.setFont(font);
  painter_.setPen(QPen(brush, 0));
  if (type == plus::kDrawString) {
    in.skip(4);  // string format
    const quint32 length = std::min<quint32>(in.u32(), 1 << 16);
    const QRectF box = ReadRect(in, false);
    const QByteArrayView text = in.bytes(qsizetype{length} * 2);
    if (in.ok()) {
      const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), length);
      const QRectF r(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
      if (r.width() > 0)
        painter_.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
      else
        painter_.drawText(QPointF(r.x(), r.y() + QFontMetricsF(font).ascent()), s);
    }
  } else {
    // Glyph indices of the font, unless the options say they are characters.
    const quint32 options = in.u32();
    in.skip(4);  // matrix present
    const quint32 count = std::min<quint32>(in.u32(), 1 << 16);
    const QByteArrayView glyphs = in.bytes(qsizetype{count} * 2);
    const std::vector<QPointF> positions = ReadPoints(in, count, false);
    if (in.ok() && options & 1 && positions.size() == count) {
      for (quint32 i = 0; i < count; ++i) {
        const QChar c(static_cast<char16_t>(static_cast<quint8>(glyphs[2 * i]) |
                                            static_cast<quint8>(glyphs[2 * i + 1]) << 8));
        painter_.drawText(positions[i] * scale, QString(c));
      }
    }
  }
  painter_.restore();
}

}  // namespace platform::emf
