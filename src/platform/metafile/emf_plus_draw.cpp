/*
 * Plays one EMF+ drawing record: it reads the fields, builds a shape's path in world coordinates
 * and hands it to PlusFill or PlusStroke, which map it by PlusTransform and paint in the painter's
 * coordinates. Images and embedded metafiles instead go through a unit square that a transform
 * places in the picture. Brushes, pens, paths, regions and images come from plusObjects_, so the
 * records that fill those slots must have run first; a slot of the wrong kind draws nothing.
 * Embedded metafiles can lead back into DrawPlusMetafile, so a per-thread depth and draw count
 * limit them.
 */
#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/metafile_paint.h"

// The EMF+ records that fill and stroke shapes and draw images.

namespace platform::emf {
namespace {

using namespace plus;

// Top bits of a record's flags. 0x8000 says the brush field is an ARGB colour and not an object
// index, 0x4000 that coordinates are 16-bit integers. Bit 0x2000 has two names because its sense
// depends on the record: DrawLines reads it as closed, the polygon and curve fills as winding.
constexpr quint16 kColorFlag = 0x8000, kCompressedFlag = 0x4000, kClosedFlag = 0x2000, kWindingFlag = 0x2000;

// A cardinal spline through points[first .. first + segments] (closed: through
// all of them and back), as GDI+ draws it: each segment a Bézier curve whose
// control points lie along the chord of its neighbours, tension / 3 of it.
QPainterPath Spline(const std::vector<QPointF>& p, double tension, bool closed, std::size_t first,
                    std::size_t segments) {
  QPainterPath path;
  const std::size_t n = p.size();
  if (n < 2 || first >= n) return path;
  // The count is cut to the points that follow `first`, and the check above keeps n - 1 - first
  // from wrapping below zero: with 5 points and first = 3, at most one segment is left. When
  // `first` is the last point, the path is a lone move.
  segments = closed ? n : std::min(segments, n - 1 - first);
  const double k = std::clamp(tension, 0.0, 100.0) / 3;
  // Looks up neighbours past the ends: a closed curve wraps, so -1 is the last point, while an
  // open one repeats its end point in place of the missing neighbour.
  auto at = [&](std::ptrdiff_t i) {
    const auto size = static_cast<std::ptrdiff_t>(n);
    return p[static_cast<std::size_t>(closed ? (i % size + size) % size
                                             : std::clamp<std::ptrdiff_t>(i, 0, size - 1))];
  };
  path.moveTo(p[first]);
  for (std::size_t s = 0; s < segments; ++s) {
    const auto i = static_cast<std::ptrdiff_t>(first + s);
    const QPointF a = at(i), b = at(i + 1);
    // With tension 0.5, k is 1/6: between (6,0) and (12,0), with neighbours (0,0) and (18,0), the
    // control points fall at x = 6 + 12/6 = 8 and 12 - 12/6 = 10. Tension 0 puts them on the end
    // points, which gives a straight segment.
    path.cubicTo(a + k * (b - at(i - 1)), b - k * (at(i + 2) - a), b);
  }
  if (closed) path.closeSubpath();
  return path;
}

// Metafiles drawn inside metafiles, on the stack at once, and how many more
// the outermost player's picture may draw in all: each level may draw the
// one inside it many times over, which would multiply at every level.
thread_local int metafileDepth = 0;
thread_local int* metafileDrawsLeft = nullptr;
constexpr int kMaxMetafileDepth = 4;

}  // namespace

// Nested players on this thread share the outermost player's draw count through the pointer. It is
// set again whenever the depth is zero, so one left by an earlier player is not used. With a limit
// of 4, a metafile at a fifth level is skipped. The caller must have rejected an empty source, as
// its width and height are divisors here. No return may come between the depth's increment and
// decrement.
void Player::DrawPlusMetafile(const EmbeddedMetafile& m, const QRectF& source, const QTransform& place) {
  if (metafileDepth == 0) metafileDrawsLeft = &metafileDrawsLeft_;
  if (metafileDepth >= kMaxMetafileDepth || !metafileDrawsLeft || *metafileDrawsLeft <= 0) return;
  --*metafileDrawsLeft;
  ++metafileDepth;
  painter_.save();
  // The source rectangle onto the unit square, then where the record places it.
  const QTransform fromSource = QTransform::fromTranslate(-source.x(), -source.y()) *
                                QTransform::fromScale(1 / source.width(), 1 / source.height());
  // Qt applies the left factor first, so the order of this product matters. For a source at
  // (10,20) sized 100 by 50, the point (60,45) moves to (50,25) and scales to (0.5,0.5), the
  // middle of the destination.
  painter_.setWorldTransform(fromSource * place * PlusTransform(), true);
  m.file->Render(painter_, QRectF(QPointF(0, 0), m.size));
  painter_.restore();
  --metafileDepth;
}

// The id is either the colour itself or an index. The test against 64 comes before the lookup
// because the value is a raw 32-bit field. Anything but a stored brush gives NoBrush, which both
// fill methods skip.
plus::Brush Player::PlusBrush(quint32 id, bool isColor) const {
  if (isColor) return {QBrush(Argb(id))};
  const auto* brush = id < 64 ? std::get_if<plus::Brush>(&plusObjects_[id]) : nullptr;
  return brush ? *brush : plus::Brush{QBrush(Qt::NoBrush)};
}

void Player::PlusFill(const QPainterPath& world, const plus::Brush& brush) {
  if (brush.brush.style() != Qt::NoBrush) FillPlusTarget(Bounded(PlusTransform().map(world)), brush);
}

// Takes a path already in painter coordinates, as baseClip_ is. Gradients and textures are laid
// out in world coordinates, so a copy of the brush gets PlusTransform after its own transform;
// otherwise they would stay put while the shape moved. The back colour goes down first so that it
// shows between the lines of a hatch.
void Player::FillPlusTarget(const QPainterPath& target, const plus::Brush& brush) {
  if (brush.brush.style() == Qt::NoBrush) return;
  QBrush b = brush.brush;
  if (b.gradient() || b.style() == Qt::TexturePattern) b.setTransform(b.transform() * PlusTransform());
  if (brush.back.alpha() > 0) painter_.fillPath(target, brush.back);
  painter_.fillPath(target, b);
}

// The mask keeps the pen id within 0 to 63. Units 0 and 1 scale by the square root of the world
// transform's area factor: a scale of 2 by 8 has determinant 16, so width 3 becomes 12. Other
// units convert through the dpi and the scale of deviceToTarget_. The path is mapped before it is
// stroked, so an uneven scale does not make the line thicker in one direction.
void Player::PlusStroke(const QPainterPath& world, int penId) {
  const auto* p = std::get_if<plus::Pen>(&plusObjects_[static_cast<std::size_t>(penId & 0x3F)]);
  if (!p) return;
  QPen pen = p->pen;
  const QTransform t = PlusTransform();
  const double width = p->unit == 0 || p->unit == 1 ? p->width * std::sqrt(std::abs(t.determinant()))
                                                    : p->width * UnitScale(p->unit, part_.dpi) *
                                                          std::sqrt(std::abs(deviceToTarget_.determinant()));
  // Width 0 is one pixel; a pen thinner than a pixel draws at its own width.
  pen.setWidthF(width <= 0 ? 0 : std::min(width, wmf::kMaxPenWidth));
  const QPainterPath target = Bounded(t.map(world));
  painter_.strokePath(target, pen);
  // Caps are sized for a width of at least 1, or those of a hairline would shrink to nothing.
  if (p->startCap || p->endCap) DrawPlusCaps(target, *p, std::clamp(width, 1.0, wmf::kMaxPenWidth));
}

// A cap's outline is in pen widths, with the line's end at its origin. For a line from (0,0) to
// (100,0) with width 4, `along` is (4,0) and `across` is (0,4), so the cap point (1,-2) lands at
// (92,4), behind the end. On a curve the neighbouring element is a control point, which gives the
// tangent. An end that coincides with its neighbour gets no cap.
void Player::DrawPlusCaps(const QPainterPath& target, const plus::Pen& p, double width) {
  // Each open figure's ends, with the direction the line arrives at them.
  auto draw = [&](const plus::Pen::Cap& cap, QPointF end, QPointF from) {
    const QPointF d = end - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0) return;
    const QPointF along = d / length * width, across(-along.y(), along.x());
    // the cap's y axis runs along the line, its x axis across it
    const QTransform place(across.x(), across.y(), along.x(), along.y(), end.x(), end.y());
    const QPainterPath outline = place.map(cap.outline);
    if (cap.fill)
      painter_.fillPath(outline, p.pen.brush());
    else
      painter_.strokePath(outline, QPen(p.pen.brush(), 0));
  };
  const int n = target.elementCount();
  for (int first = 0; first < n;) {
    // A figure runs up to the next move element: move, line, line, move, line splits into elements
    // 0 to 2 and 3 to 4.
    int last = first + 1;
    while (last < n && !target.elementAt(last).isMoveTo()) ++last;
    --last;  // the figure's last element
    const QPointF a = target.elementAt(first), b = target.elementAt(last);
    if (last > first && a != b) {  // closed figures have no ends
      if (p.startCap) draw(*p.startCap, a, target.elementAt(first + 1));
      if (p.endCap) draw(*p.endCap, b, target.elementAt(last - 1));
    }
    first = last + 1;
  }
}

// Fields are read in record order, with a fill's brush first, so the reads can't be rearranged.
// The low six bits of flags name an object: the pen of an outline, or the path, region or image to
// draw.
void Player::ExecutePlusDrawRecord(quint16 type, quint16 flags, ByteReader& in) {
  const bool compressed = flags & kCompressedFlag;
  const int objectId = flags & 0x3F;
  QPainterPath path;
  switch (type) {
    case plus::kClear: {
      const QColor c = Argb(in.u32());
      if (in.ok()) painter_.fillPath(baseClip_, c);
      return;
    }
    case plus::kFillRects:
    case plus::kDrawRects: {
      const quint32 brush = type == plus::kFillRects ? in.u32() : 0;
      // The loop stops when the reader fails, so a count larger than the data ends there, and the
      // rectangles read whole are still drawn.
      const quint32 count = std::min(in.u32(), kMaxPoints);
      for (quint32 i = 0; i < count && in.ok(); ++i) {
        const QRectF r = ReadRect(in, compressed);
        if (in.ok()) path.addRect(r);
      }
      if (type == plus::kFillRects)
        PlusFill(path, PlusBrush(brush, flags & kColorFlag));
      else
        PlusStroke(path, objectId);
      return;
    }
    case plus::kFillPolygon:
    case plus::kDrawLines:
    case plus::kDrawBeziers: {
      const quint32 brush = type == plus::kFillPolygon ? in.u32() : 0;
      const std::vector<QPointF> points = ReadPoints(in, in.u32(), compressed);
      if (points.empty()) return;
      path.moveTo(points[0]);
      if (type == plus::kDrawBeziers) {
        // After the first point a curve takes three more: 7 points give two curves, and leftover
        // points that can't complete one are ignored.
        for (std::size_t i = 1; i + 2 < points.size(); i += 3)
          path.cubicTo(points[i], points[i + 1], points[i + 2]);
      } else {
        for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
      }
      if (type == plus::kFillPolygon) {
        path.closeSubpath();
        path.setFillRule(flags & 0x2000 ? Qt::WindingFill : Qt::OddEvenFill);
        PlusFill(path, PlusBrush(brush, flags & kColorFlag));
        return;
      }
      if (type == plus::kDrawLines && flags & kClosedFlag) path.closeSubpath();
      PlusStroke(path, objectId);
      return;
    }
    case plus::kFillEllipse:
    case plus::kDrawEllipse:
    case plus::kFillPie:
    case plus::kDrawPie:
    case plus::kDrawArc: {
      const quint32 brush = type == plus::kFillEllipse || type == plus::kFillPie ? in.u32() : 0;
      // True for arcs as well: it marks the records that carry two angles before the rectangle.
      const bool pie = type == plus::kFillPie || type == plus::kDrawPie || type == plus::kDrawArc;
      const double start = pie ? ReadFloat(in) : 0, sweep = pie ? ReadFloat(in) : 0;
      const QRectF r = ReadRect(in, compressed);
      if (!in.ok()) return;
      if (!pie) {
        path.addEllipse(r);
      } else {
        // GDI+ angles run clockwise from the x axis; Qt's counter-clockwise.
        if (type != plus::kDrawArc)
          path.moveTo(r.center());
        else
          path.arcMoveTo(r, -start);
        // A start of 0 and a sweep of 90 become arcTo(r, 0, -90), from three o'clock down to six
        // o'clock. The clamp holds the sweep to ten turns either way.
        path.arcTo(r, -start, -std::clamp(sweep, -3600.0, 3600.0));
        if (type != plus::kDrawArc) path.closeSubpath();
      }
      if (type == plus::kFillEllipse || type == plus::kFillPie)
        PlusFill(path, PlusBrush(brush, flags & kColorFlag));
      else
        PlusStroke(path, objectId);
      return;
    }
    case plus::kFillPath:
    case plus::kDrawPath: {
      // For a fill this field is the brush, for an outline the pen's id, since objectId already
      // names the path.
      const quint32 other = in.u32();
      const auto* p = std::get_if<QPainterPath>(&plusObjects_[static_cast<std::size_t>(objectId)]);
      if (!in.ok() || !p) return;
      if (type == plus::kFillPath)
        PlusFill(*p, PlusBrush(other, flags & kColorFlag));
      else
        PlusStroke(*p, static_cast<int>(other));
      return;
    }
    case plus::kDrawImage:
    case plus::kDrawImagePoints: {
      in.skip(8);  // image attributes, source unit
      const QRectF source = ReadRect(in, false);
      QTransform place;  // from the unit square to the destination, in world units
      if (type == plus::kDrawImage) {
        const QRectF dest = ReadRect(in, compressed);
        place = QTransform(dest.width(), 0, 0, dest.height(), dest.x(), dest.y());
      } else {
        if (in.u32() != 3) return;
        const QPointF a = ReadPoint(in, compressed), b = ReadPoint(in, compressed),
                      c = ReadPoint(in, compressed);
        // Three corners fix the parallelogram: (0,0) goes to a, (1,0) to b and (0,1) to c. With a
        // = (10,10), b = (30,10) and c = (10,50), the corner (1,1) lands at (30,50).
        place = QTransform(b.x() - a.x(), b.y() - a.y(), c.x() - a.x(), c.y() - a.y(), a.x(), a.y());
      }
      const plus::Object& object = plusObjects_[static_cast<std::size_t>(objectId)];
      if (!in.ok() || source.isEmpty()) return;
      if (const auto* image = std::get_if<QImage>(&object); image && !image->isNull()) {
        painter_.save();
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        painter_.setWorldTransform(place * PlusTransform(), true);
        painter_.drawImage(QRectF(0, 0, 1, 1), *image, source);
        painter_.restore();
      } else if (const auto* m = std::get_if<EmbeddedMetafile>(&object)) {
        DrawPlusMetafile(*m, source, place);
      }
      return;
    }
    case plus::kFillRegion: {
      const plus::Brush brush = PlusBrush(in.u32(), flags & kColorFlag);
      const auto* region = std::get_if<Region>(&plusObjects_[static_cast<std::size_t>(objectId)]);
      if (!in.ok() || !region) return;
      // An infinite region has no outline to map, so it fills baseClip_ without PlusTransform.
      if (region->infinite)
        FillPlusTarget(baseClip_, brush);
      else
        PlusFill(region->area, brush);
      return;
    }
    case plus::kFillClosedCurve:
    case plus::kDrawClosedCurve:
    case plus::kDrawCurve: {
      const quint32 brush = type == plus::kFillClosedCurve ? in.u32() : 0;
      const double tension = ReadFloat(in);
      // DrawCurve can draw part of its points, so its record has an offset and a segment count.
      // Reading them for the closed curves would swallow the point count.
      const quint32 first = type == plus::kDrawCurve ? in.u32() : 0;
      const quint32 segments = type == plus::kDrawCurve ? in.u32() : 0;
      const std::vector<QPointF> points = ReadPoints(in, in.u32(), compressed);
      if (!in.ok()) return;
      path = Spline(points, tension, type != plus::kDrawCurve, first, segments);
      if (type == plus::kFillClosedCurve) {
        path.setFillRule(flags & kWindingFlag ? Qt::WindingFill : Qt::OddEvenFill);
        PlusFill(path, PlusBrush(brush, flags & kColorFlag));
      } else {
        PlusStroke(path, objectId);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace platform::emf
