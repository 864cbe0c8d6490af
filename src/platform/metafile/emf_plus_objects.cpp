/*
 * Turns the bytes of an EMF+ object into a value the player can draw with, and holds the small
 * readers for floats, points, rectangles and matrices that the brush, pen and drawing code share.
 * ReadObject picks the decoder by kind, and ObjectReads runs the decoders just to learn whether
 * the data is usable. The small readers return plain values and no error: the ByteReader records a
 * failed read, so callers test ok() before using what they got.
 */
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/metafile/emf_plus.h"
#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/wmf_dib.h"

namespace platform::emf::plus {
namespace {

using wmf::ByteReader;

constexpr quint32 kMaxPathPoints = 1 << 22;

}  // namespace

QPainterPath ReadPath(ByteReader& in) {
  in.skip(4);
  const quint32 count = std::min(in.u32(), kMaxPathPoints);
  const quint32 flags = in.u32();
  const bool compressed = flags & 0x4000;
  // The count is checked against the bytes left, at 4 or 8 a point, before the vector is
  // allocated.
  if (flags & 0x1000 || count > static_cast<quint64>(in.remaining()) / (compressed ? 4 : 8)) return {};
  std::vector<QPointF> points(count);
  for (QPointF& p : points) p = ReadPoint(in, compressed);
  const QByteArrayView types = in.bytes(count);
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  // Must come before `types` is indexed, which relies on count bytes having been read.
  if (!in.ok()) return path;
  for (quint32 i = 0; i < count; ++i) {
    const auto t = static_cast<quint8>(types[i]);
    if ((t & 7) == 0)
      path.moveTo(points[i]);
    else if ((t & 7) == 3 && i + 2 < count) {
      // A Bézier segment uses three entries, and its close bit sits on the third. Types 0, 3, 3,
      // 3, 1 give a move, one curve from entries 1 to 3, then a line. A curve cut short by the end
      // of the list becomes lines.
      path.cubicTo(points[i], points[i + 1], points[i + 2]);
      i += 2;
      if (static_cast<quint8>(types[i]) & 0x80) path.closeSubpath();
      continue;
    } else
      path.lineTo(points[i]);
    if (t & 0x80) path.closeSubpath();
  }
  return path;
}

namespace {

Font ReadFont(ByteReader& in) {
  in.skip(4);
  Font f;
  f.emSize = ReadFloat(in);
  f.unit = static_cast<int>(in.u32());
  f.style = in.i32();
  in.skip(4);
  // The length counts UTF-16 units, so the name takes twice as many bytes.
  const quint32 length = std::min<quint32>(in.u32(), 256);
  const QByteArrayView name = in.bytes(qsizetype{length} * 2);
  f.family = QString::fromUtf16(reinterpret_cast<const char16_t*>(name.data()), name.size() / 2);
  return f;
}

}  // namespace

// Infinities, NaNs and magnitudes of 1e9 or more become 0 without failing the reader, so later
// geometry works with finite numbers.
float ReadFloat(ByteReader& in) {
  const float f = std::bit_cast<float>(in.u32());
  return std::isfinite(f) && std::abs(f) < 1e9f ? f : 0.0f;
}

QTransform ReadMatrix(ByteReader& in) {
  const double m11 = ReadFloat(in), m12 = ReadFloat(in), m21 = ReadFloat(in), m22 = ReadFloat(in);
  const double dx = ReadFloat(in), dy = ReadFloat(in);
  return QTransform(m11, m12, m21, m22, dx, dy);
}

QPointF ReadPoint(ByteReader& in, bool compressed) {
  if (compressed) {
    // x is read in its own statement because C++ leaves open the order in which two arguments are
    // evaluated.
    const int x = in.i16();
    return QPointF(x, in.i16());
  }
  const double x = ReadFloat(in);
  return QPointF(x, ReadFloat(in));
}

// All or nothing: a count above kMaxPoints or beyond the bytes left gives an empty vector and does
// not itself fail the reader.
std::vector<QPointF> ReadPoints(ByteReader& in, quint32 count, bool compressed) {
  std::vector<QPointF> points;
  if (count > kMaxPoints || count > static_cast<quint64>(in.remaining()) / (compressed ? 4 : 8))
    return points;
  points.reserve(count);
  for (quint32 i = 0; i < count; ++i) points.push_back(ReadPoint(in, compressed));
  return points;
}

QRectF ReadRect(ByteReader& in, bool compressed) {
  const QPointF p = ReadPoint(in, compressed);
  const QPointF s = ReadPoint(in, compressed);
  return QRectF(p, QSizeF(s.x(), s.y()));
}

// For example, 36 points at 96 dpi give 36 * 96 / 72 = 48 pixels.
double UnitScale(int unit, double dpi) {
  switch (unit) {
    case 3:
      return dpi / 72;  // point
    case 4:
      return dpi;  // inch
    case 5:
      return dpi / 300;  // document
    case 6:
      return dpi / 25.4;  // millimetre
    default:
      return 1;  // world, display, pixel
  }
}

Object ReadObject(int kind, QByteArrayView data) {
  ByteReader in(data);
  Object o;
  switch (kind) {
    case kBrushObject:
      // A brush that draws nothing leaves the object empty, so ObjectReads reports it as
      // unreadable.
      if (Brush b = ReadBrush(in); b.brush.style() != Qt::NoBrush) o = std::move(b);
      break;
    case kPenObject:
      o = ReadPen(in);
      break;
    case kPathObject:
      o = ReadPath(in);
      break;
    case kRegionObject:
      if (std::optional<Region> r = ReadRegion(in)) o = std::move(*r);
      break;
    case kImageObject:
      o = ReadImageObject(in, true);
      break;
    case kFontObject:
      o = ReadFont(in);
      break;
    case kStringFormatObject: {
      in.skip(4);  // version
      StringFormat format;
      format.flags = in.u32();
      in.skip(4);  // language
      format.align = std::clamp(in.i32(), 0, 2);
      format.lineAlign = std::clamp(in.i32(), 0, 2);
      o = format;
      break;
    }
    default:
      break;
  }
  // One failed read discards the whole object, even if a value was built.
  return in.ok() ? o : Object();
}

bool ObjectReads(int kind, QByteArrayView data) {
  if (kind < kBrushObject || kind > kStringFormatObject)
    return true;  // image attributes and the like: not drawn
  if (kind != kImageObject) return !std::holds_alternative<std::monostate>(ReadObject(kind, data));
  // Bitmaps are checked without decoding their pixels, which would be costly for a yes or no.
  ByteReader in(data);
  return !std::holds_alternative<std::monostate>(ReadImageObject(in, false)) && in.ok();
}

}  // namespace platform::emf::plus
