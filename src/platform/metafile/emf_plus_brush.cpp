#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_plus.h"
#include "platform/metafile/metafile_paint.h"

// EmfPlusBrush: solid, hatched, texture, linear and path gradient brushes.

namespace platform::emf::plus {
namespace {

using wmf::ByteReader;

enum BrushType : quint32 { kSolid = 0, kHatch = 1, kTexture = 2, kPathGradient = 3, kLinearGradient = 4 };
// BrushDataFlags.
constexpr quint32 kBoundaryPath = 0x01, kTransform = 0x02, kPresetColors = 0x04, kBlendH = 0x08;
constexpr quint32 kMaxStops = 4096;

QGradient::Spread Spread(qint32 wrap) {
  // Tile, TileFlipX, TileFlipY, TileFlipXY, Clamp
  return wrap == 0                ? QGradient::RepeatSpread
         : wrap >= 1 && wrap <= 3 ? QGradient::ReflectSpread
                                  : QGradient::PadSpread;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](float x, float y) { return x + (y - x) * t; };
  return QColor::fromRgbF(m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()),
                          m(a.alphaF(), b.alphaF()));
}

// The stops between `from` (at 0) and `to` (at 1) that the optional preset
// colours or blend factors give; `reversed` where the format counts its
// positions from the other end (a path gradient's from its boundary).
QGradientStops ReadStops(ByteReader& in, quint32 flags, const QColor& from, const QColor& to, bool reversed) {
  QGradientStops stops;
  if (flags & (kPresetColors | kBlendH)) {
    const quint32 count = in.u32();
    if (!in.ok() || count == 0 || count > kMaxStops || count * 8 > in.remaining()) return {};
    std::vector<double> positions(count);
    for (double& p : positions) p = std::clamp<double>(ReadFloat(in), 0, 1);
    for (quint32 i = 0; i < count; ++i) {
      const double at = reversed ? 1 - positions[i] : positions[i];
      if (flags & kPresetColors) {
        stops.push_back({at, Argb(in.u32())});
      } else {  // the share of the far colour at each position
        const double factor = ReadFloat(in);
        stops.push_back({at, reversed ? Mix(to, from, factor) : Mix(from, to, factor)});
      }
    }
    std::sort(stops.begin(), stops.end(),
              [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
  }
  if (stops.isEmpty()) stops = {{0, from}, {1, to}};
  return stops;
}

QBrush LinearGradient(ByteReader& in) {
  const quint32 flags = in.u32();
  const qint32 wrap = in.i32();
  const QRectF rect = ReadRect(in, false);
  const QColor start = Argb(in.u32()), end = Argb(in.u32());
  in.skip(8);  // reserved
  const QTransform transform = flags & kTransform ? ReadMatrix(in) : QTransform();
  const QGradientStops stops = ReadStops(in, flags, start, end, false);
  if (!in.ok()) return QBrush(start);
  QLinearGradient gradient(rect.topLeft(), rect.topRight());
  gradient.setStops(stops);
  gradient.setSpread(Spread(wrap));
  QBrush brush(gradient);
  brush.setTransform(transform);
  return brush;
}

// Qt has no gradient along a path: a radial one from the centre to the
// ellipse of the boundary's box stands for it, from the centre colour to the
// first surrounding colour (the one colour of most).
QBrush PathGradient(ByteReader& in) {
  const quint32 flags = in.u32();
  in.skip(4);  // wrap mode: outside its boundary a path gradient has its surrounding colour
  const QColor center = Argb(in.u32());
  const QPointF centre = ReadPoint(in, false);
  const quint32 count = in.u32();
  if (!in.ok() || count > kMaxStops || count * 4 > in.remaining()) return {};
  const QColor surround = count ? Argb(in.u32()) : center;
  in.skip(qsizetype{4} * std::max<quint32>(count, 1) - 4);
  QRectF box;
  if (flags & kBoundaryPath) {
    const quint32 size = in.u32();
    if (!in.ok() || size > in.remaining()) return {};
    ByteReader path(in.bytes(size));
    box = ReadPath(path).boundingRect();
  } else {
    const quint32 points = in.u32();
    const std::vector<QPointF> boundary = ReadPoints(in, points, false);
    QPolygonF polygon(boundary.begin(), boundary.end());
    box = polygon.boundingRect();
  }
  const QTransform transform = flags & kTransform ? ReadMatrix(in) : QTransform();
  const QGradientStops stops = ReadStops(in, flags, center, surround, true);
  if (!in.ok() || box.width() <= 0 || box.height() <= 0) return QBrush(center);
  // In the box's own coordinates, where its ellipse is the unit circle.
  const QTransform unit = QTransform::fromScale(box.width() / 2, box.height() / 2) *
                          QTransform::fromTranslate(box.center().x(), box.center().y());
  const QPointF focus = unit.inverted().map(centre);
  QRadialGradient gradient(focus, 1, focus);
  gradient.setStops(stops);
  QBrush brush(gradient);
  brush.setTransform(unit * transform);
  return brush;
}

// Qt's nearest pattern to a HatchStyle: the six of GDI, the percentages by
// density, and a middle density for the rest (bricks, weaves, ...).
Qt::BrushStyle HatchPattern(quint32 style) {
  if (style <= 5) return wmf::HatchStyle(static_cast<int>(style));
  static constexpr Qt::BrushStyle kPercent[] = {
      Qt::Dense7Pattern, Qt::Dense7Pattern, Qt::Dense6Pattern, Qt::Dense6Pattern, Qt::Dense5Pattern,
      Qt::Dense5Pattern, Qt::Dense4Pattern, Qt::Dense3Pattern, Qt::Dense3Pattern, Qt::Dense2Pattern,
      Qt::Dense2Pattern, Qt::Dense1Pattern};  // 5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90 %
  if (style <= 17) return kPercent[style - 6];
  return Qt::Dense4Pattern;
}

QBrush Texture(ByteReader& in) {
  const quint32 flags = in.u32();
  in.skip(4);  // wrap mode: Qt's textures tile
  const QTransform transform = flags & kTransform ? ReadMatrix(in) : QTransform();
  const QImage image = ReadImage(in);
  if (!in.ok() || image.isNull()) return {};
  QBrush brush(image);
  brush.setTransform(transform);
  return brush;
}

}  // namespace

Brush ReadBrush(ByteReader& in) {
  in.skip(4);  // version
  switch (in.u32()) {
    case kSolid:
      return {QBrush(Argb(in.u32()))};
    case kHatch: {  // the foreground's pattern over the background
      const auto style = in.u32();
      const QColor fore = Argb(in.u32()), back = Argb(in.u32());
      return {QBrush(fore, HatchPattern(style)), back};
    }
    case kTexture:
      return {Texture(in)};
    case kPathGradient:
      return {PathGradient(in)};
    case kLinearGradient:
      return {LinearGradient(in)};
    default:  // a kind this player does not draw
      return {QBrush(Qt::NoBrush)};
  }
}

}  // namespace platform::emf::plus
