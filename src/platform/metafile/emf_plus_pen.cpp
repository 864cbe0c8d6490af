/*
 * Decodes a pen into a QPen, with its width, unit and custom cap outlines kept beside it. Flag
 * bits say which optional fields are present and the brush comes last, so even unused fields must
 * be skipped by their exact size. The width stays out of the QPen because PlusStroke works it out
 * from the transform at drawing time. Cap outlines are in pen widths with the line's end at the
 * origin, the form DrawPlusCaps expects.
 */
#include <algorithm>

#include "platform/metafile/emf_plus.h"

// EmfPlusPen: width, caps, joins, dashes and custom caps.

namespace platform::emf::plus {
namespace {

using wmf::ByteReader;

// PenDataFlags: which optional fields follow, in this order.
enum PenData : quint32 {
  kTransform = 0x01,
  kStartCap = 0x02,
  kEndCap = 0x04,
  kJoin = 0x08,
  kMiterLimit = 0x10,
  kLineStyle = 0x20,
  kDashedLineCap = 0x40,
  kDashedLineOffset = 0x80,
  kDashedLine = 0x100,
  kAlignment = 0x200,
  kCompoundLine = 0x400,
  kCustomStartCap = 0x800,
  kCustomEndCap = 0x1000,
};
constexpr quint32 kMaxDashes = 1024;
constexpr double kMaxCapSize = 100;  // pen widths

Qt::PenCapStyle CapStyle(qint32 c) { return c == 1 ? Qt::SquareCap : c == 2 ? Qt::RoundCap : Qt::FlatCap; }

// EmfPlusCustomLineCap: an adjustable arrow, or a path to fill or stroke.
std::optional<Pen::Cap> ReadCap(ByteReader& in) {
  in.skip(4);  // version
  const quint32 type = in.u32();
  Pen::Cap cap;
  if (type == 1) {  // adjustable arrow: its tip on the line's end
    const double w = std::clamp<double>(ReadFloat(in), 0, kMaxCapSize),
                 h = std::clamp<double>(ReadFloat(in), 0, kMaxCapSize);
    const double inset = std::clamp<double>(ReadFloat(in), 0, h);
    cap.fill = in.u32() != 0;
    if (!in.ok() || w <= 0 || h <= 0) return std::nullopt;
    // The inset is at most the height, so the notch stays between base and tip. Width 2, height 3
    // and inset 1 give (0,0), (1,-3), (0,-2), (-1,-3).
    cap.outline.moveTo(0, 0);
    cap.outline.lineTo(w / 2, -h);
    cap.outline.lineTo(0, inset - h);
    cap.outline.lineTo(-w / 2, -h);
    cap.outline.closeSubpath();
    return cap;
  }
  if (type != 0) return std::nullopt;
  const quint32 flags = in.u32();
  in.skip(4 * 9);  // base cap and inset, the stroke's caps, join and miter, width scale, hot spots
  // Without bit 0 or bit 1 there is no outline to read. Bit 0 makes the outline filled, also when
  // both are set.
  if (!(flags & 3)) return std::nullopt;
  const quint32 size = in.u32();
  if (!in.ok() || size > in.remaining()) return std::nullopt;
  ByteReader path(in.bytes(size));
  cap.outline = ReadPath(path);
  cap.fill = flags & 1;
  const QRectF box = cap.outline.boundingRect();
  if (!path.ok() || cap.outline.isEmpty() || std::max(box.width(), box.height()) > kMaxCapSize)
    return std::nullopt;
  return cap;
}

// The cap gets a reader over its own bytes, so the pen's reader ends up just past the field
// whatever ReadCap uses or rejects. A rejected cap leaves the rest of the pen intact.
std::optional<Pen::Cap> ReadCapField(ByteReader& in) {
  const quint32 size = in.u32();
  if (!in.ok() || size > in.remaining()) {
    in.skip(size);  // fails the reader
    return std::nullopt;
  }
  ByteReader cap(in.bytes(size));
  return ReadCap(cap);
}

}  // namespace

Pen ReadPen(ByteReader& in) {
  in.skip(8);  // version, type
  const quint32 flags = in.u32();
  Pen p;
  p.unit = static_cast<int>(in.u32());
  p.width = ReadFloat(in);
  p.pen.setCapStyle(Qt::FlatCap);
  p.pen.setJoinStyle(Qt::MiterJoin);
  if (flags & kTransform) in.skip(24);
  if (flags & kStartCap) p.pen.setCapStyle(CapStyle(in.i32()));
  if (flags & kEndCap) in.skip(4);  // Qt has one cap for both ends
  if (flags & kJoin) {
    const quint32 join = in.u32();
    p.pen.setJoinStyle(join == 1 ? Qt::BevelJoin : join == 2 ? Qt::RoundJoin : Qt::MiterJoin);
  }
  if (flags & kMiterLimit) p.pen.setMiterLimit(std::clamp<double>(ReadFloat(in), 1, 100));
  Qt::PenStyle style = Qt::SolidLine;
  if (flags & kLineStyle) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::CustomDashLine};
    const qint32 s = in.i32();
    style = s >= 0 && s <= 5 ? kStyles[s] : Qt::SolidLine;
  }
  if (flags & kDashedLineCap) in.skip(4);
  double dashOffset = 0;
  if (flags & kDashedLineOffset) dashOffset = ReadFloat(in);
  QList<qreal> dashes;
  if (flags & kDashedLine) {
    const quint32 count = in.u32();
    // Skipping one byte more than is left fails the reader, so the loop doesn't run and ReadObject
    // discards the pen.
    if (count > kMaxDashes) in.skip(in.remaining() + 1);
    // The lower bound keeps zero-length dashes out of the pattern. QPen counts dashes in pen
    // widths, so they grow with the width set at drawing time.
    for (quint32 i = 0; i < count && in.ok(); ++i)
      dashes.push_back(std::clamp<double>(ReadFloat(in), 0.01, 1000));
  }
  if (flags & kAlignment) in.skip(4);
  if (flags & kCompoundLine) in.skip(qsizetype{4} * std::min<quint32>(in.u32(), 1 << 20));
  if (flags & kCustomStartCap) p.startCap = ReadCapField(in);
  if (flags & kCustomEndCap) p.endCap = ReadCapField(in);
  const QBrush brush = ReadBrush(in).brush;
  // A brush of a kind that isn't drawn is replaced by black, so the line still shows.
  p.pen.setBrush(in.ok() && brush.style() != Qt::NoBrush ? brush : QBrush(Qt::black));
  // Qt wants dashes and gaps in pairs, so an odd or empty list falls back to DashLine.
  // setDashPattern itself switches the pen to the custom style.
  if (style == Qt::CustomDashLine && dashes.size() >= 2 && dashes.size() % 2 == 0) {
    p.pen.setDashPattern(dashes);
    p.pen.setDashOffset(dashOffset);
  } else {
    p.pen.setStyle(style == Qt::CustomDashLine ? Qt::DashLine : style);
  }
  return p;
}

}  // namespace platform::emf::plus
