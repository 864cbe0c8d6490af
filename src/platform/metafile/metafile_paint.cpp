/*
 * Translates GDI drawing state into Qt's terms. Raster operation and hatch codes become
 * composition modes and brush patterns, and Pen and Brush objects become a QPen and a QBrush, the
 * latter by way of HatchStyle. Two readers take raw record bytes: ReadColorRef moves the caller's
 * reader on by four bytes, while DibIsBottomUp looks at the header through a reader of its own. No
 * state is kept between calls.
 */
#include "platform/metafile/metafile_paint.h"

#include <QList>
#include <algorithm>

#include "platform/metafile/wmf_bytes.h"

namespace platform::wmf {
// Qt's source is the pen and its destination the screen. A code less one is a truth table over
// (pen, screen) bits: 7 gives 6, set where exactly one of the two is set, hence XOR.
QPainter::CompositionMode Rop2Mode(int rop2) {
  using M = QPainter::CompositionMode;
  switch (rop2) {
    case 2:
      return M::RasterOp_NotSourceAndNotDestination;
    case 3:
      return M::RasterOp_NotSourceAndDestination;
    case 4:
      return M::RasterOp_NotSource;
    case 5:
      return M::RasterOp_SourceAndNotDestination;
    case 6:
      return M::RasterOp_NotDestination;
    case 7:
      return M::RasterOp_SourceXorDestination;
    case 8:
      return M::RasterOp_NotSourceOrNotDestination;
    case 9:
      return M::RasterOp_SourceAndDestination;
    case 10:
      return M::RasterOp_NotSourceXorDestination;
    case 12:  // R2_MERGENOTPEN: the screen OR the pen's inverse
      return M::RasterOp_NotSourceOrDestination;
    case 14:  // R2_MERGEPENNOT: the pen OR the screen's inverse
      return M::RasterOp_SourceOrNotDestination;
    case 15:
      return M::RasterOp_SourceOrDestination;
    default:
      return M::CompositionMode_SourceOver;
  }
}

QPainter::CompositionMode SourceRopMode(quint32 rop) {
  using M = QPainter::CompositionMode;
  // Codes that draw without a source, such as kPatInvert and kDstInvert, also end in the default,
  // so the result only means something for blits that have one.
  switch (rop) {
    case kSrcPaint:
      return M::RasterOp_SourceOrDestination;
    case kSrcAnd:
      return M::RasterOp_SourceAndDestination;
    case kSrcInvert:
      return M::RasterOp_SourceXorDestination;
    case kSrcErase:
      return M::RasterOp_SourceAndNotDestination;
    case kNotSrcCopy:
      return M::RasterOp_NotSource;
    case kNotSrcErase:
      return M::RasterOp_NotSourceAndNotDestination;
    case kMergePaint:
      return M::RasterOp_NotSourceOrDestination;
    case kDstAndNotSrc:
      return M::RasterOp_NotSourceAndDestination;
    default:
      return M::CompositionMode_SourceOver;
  }
}

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case 0:
      return Qt::HorPattern;
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case 3:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

QPen GdiPen(const Pen& p, double deviceWidth) {
  const int style = p.style & kPsStyleMask;
  if (style == kPsNull) return Qt::NoPen;
  const double width = std::min(deviceWidth, kMaxPenWidth);
  // Qt takes width 0 as a cosmetic pen, which stays one pixel wide under any transform.
  QPen pen(QColor(p.color), width < 1.5 ? 0 : width);
  // Styled lines are one pixel wide, with GDI's dash lengths; wider pens draw solid, as GDI does.
  static const QList<qreal> kDashes[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
  if (style >= 1 && style <= 4 && width < 1.5) pen.setDashPattern(kDashes[style]);
  if (style == kPsAlternate) pen.setDashPattern({1, 1});
  if (style == kPsUserStyle) {
    // Qt counts dashes in pen widths, GDI in logical units (pixels for a one-pixel pen).
    const double pixelsPerUnit = p.width > 0 ? width / p.width : 1;
    QList<qreal> dashes;
    double total = 0;
    // An odd list is run through twice, because Qt needs dashes and gaps in pairs: a, b, c becomes
    // a, b, c, a, b, c.
    for (std::size_t i = 0; i < p.dashes.size() * (p.dashes.size() % 2 + 1); ++i) {
      // A 2-unit pen drawn 6 pixels wide has 3 pixels a unit, so a 4-unit dash is 12 pixels, or 2
      // pen widths. The floor of 0.01 keeps zero lengths positive.
      dashes.push_back(std::max(p.dashes[i % p.dashes.size()] * pixelsPerUnit / std::max(width, 1.0), 0.01));
      total += dashes.back();
    }
    // A pattern of next to no length is dropped and the pen stays solid.
    if (total > 0.1) pen.setDashPattern(dashes);
  }
  // A fill replaces the plain colour the pen was built with.
  if (p.fill.style() != Qt::NoBrush) pen.setBrush(p.fill);
  const int cap = p.style & 0x0F00, join = p.style & 0xF000;
  pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
  return pen;
}

QBrush GdiBrush(const Brush& b) {
  switch (b.style) {
    case kBsSolid:
      return QBrush(QColor(b.color));
    case kBsHatched:
      return QBrush(QColor(b.color), HatchStyle(b.hatch));
    case kBsPattern:
    case kBsDibPattern:
    case kBsDibPatternPt:
      return b.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(b.pattern);
    default:
      return Qt::NoBrush;
  }
}

bool DibIsBottomUp(QByteArrayView dib) {
  ByteReader in(dib);
  const quint32 size = in.u32();
  // The 12-byte header stores its height unsigned, so it has no way to mark rows as top-down.
  if (size == 12) return true;
  in.skip(4);
  return in.i32() > 0;
}

QRgb ReadColorRef(ByteReader& in, const std::vector<QRgb>& palette) {
  const int r = in.u8(), g = in.u8(), b = in.u8(), flags = in.u8();
  if (flags == 1) {  // PALETTEINDEX
    // The index is the low 16 bits: bytes 5, 1, 0, 1 select entry 261. Flags other than 1 are
    // ignored and the bytes taken as plain RGB.
    const auto index = static_cast<std::size_t>(r | (g << 8));
    return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
  }
  return qRgb(r, g, b);
}

}  // namespace platform::wmf
