#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/metafile_pixels.h"

// Lines, curves and shapes.

namespace platform::emf {
namespace {

constexpr quint32 kMaxPoints = 1 << 22;
enum : quint8 { kPtCloseFigure = 1, kPtLineTo = 2, kPtBezierTo = 4, kPtMoveTo = 6 };

QRectF ReadBox(ByteReader& in) {
  const int l = in.i32(), t = in.i32(), r = in.i32(), b = in.i32();
  return QRectF(QPointF(l, t), QPointF(r, b)).normalized();
}

// Points of a poly record: 32-bit pairs, or 16-bit in the records with a 16 in their names.
std::vector<QPointF> ReadPoints(ByteReader& in, quint32 count, bool small) {
  std::vector<QPointF> points;
  if (count > static_cast<quint64>(in.remaining()) / (small ? 4 : 8)) return points;
  points.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    const int x = small ? in.i16() : in.i32();
    points.emplace_back(x, small ? in.i16() : in.i32());
  }
  return points;
}

// Adds points to a path: lines, or cubic Bézier segments of three points.
void AddPoints(QPainterPath& path, const std::vector<QPointF>& points, std::size_t first, bool bezier) {
  if (!bezier) {
    for (std::size_t i = first; i < points.size(); ++i) path.lineTo(points[i]);
    return;
  }
  for (std::size_t i = first; i + 2 < points.size(); i += 3)
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
}

// Angle in degrees, counter-clockwise on screen, of p seen from c.
double ScreenAngle(QPointF c, QPointF p) { return std::atan2(c.y() - p.y(), p.x() - c.x()) * 180.0 / M_PI; }

}  // namespace

QPen Player::QtPen() const {
  // A pen wider than the picture covers all of it already: wider ones only
  // cost the stroker time, without bound for 32-bit widths.
  const double width = std::min(state_.pen.width * Scale(), 2 * (target_.width() + target_.height()) + 2);
  QPen pen = wmf::GdiPen(state_.pen, width);
  // A solid pen under a pixel and a half wide (which GDI draws one pixel
  // wide) is a one-pixel line, thinner ones lighter by their share of a pixel
  // in alpha, as LibreOffice draws them that thin. Qt would stroke such pens
  // as outlines of their own, with round caps and joins: ten times slower for
  // a picture of many short lines. Only a pen of width 0 is GDI's cosmetic pen.
  if (pen.style() == Qt::SolidLine && pen.widthF() == 0 && width > 0 && width < 1) {
    QColor light = pen.color();
    light.setAlphaF(static_cast<float>(std::max(width, 0.25)));
    pen.setColor(light);
  }
  pen.setMiterLimit(state_.miterLimit);
  return pen;
}

bool Player::BeginRop2() {
  if (state_.rop2 == 11) return false;  // R2_NOP
  const QPainter::CompositionMode mode = wmf::Rop2Mode(state_.rop2);
  painter_.setCompositionMode(mode);
  // Raster operations combine whole pixels, as GDI's do: an anti-aliased
  // edge would XOR its partial coverage.
  if (mode != QPainter::CompositionMode_SourceOver) painter_.setRenderHint(QPainter::Antialiasing, false);
  return true;
}

void Player::EndRop2() {
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

void Player::Draw(const QPainterPath& logical, bool fill, bool stroke) {
  QPainterPath path = transform_.map(logical);
  path.setFillRule(state_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  if (path_) {
    path_->addPath(path);
    return;
  }
  DrawDevice(path, fill, stroke);
}

void Player::FlushLines() {
  if (lines_.elementCount() == 0) return;
  const QPainterPath lines = std::exchange(lines_, QPainterPath());
  DrawDevice(lines, false, true);
}

// Pulls points lying far outside `box` onto its edge. 32-bit coordinates map
// to device coordinates far beyond what Qt's rasteriser takes; it then clips
// the outline with its general path clipper, which for a long self-crossing
// path takes minutes. Shapes whose edges run along the axes keep their
// visible part exactly; others far out of the picture change their angle
// where they enter it.
QPainterPath Player::Bounded(const QPainterPath& path) const {
  const double margin = 4 * (target_.width() + target_.height()) + 64;
  const QRectF box = target_.adjusted(-margin, -margin, margin, margin);
  if (box.contains(path.controlPointRect())) return path;
  QPainterPath bounded = path;
  for (int i = 0; i < bounded.elementCount(); ++i) {
    const QPainterPath::Element e = bounded.elementAt(i);
    bounded.setElementPositionAt(i, std::clamp(e.x, box.left(), box.right()),
                                 std::clamp(e.y, box.top(), box.bottom()));
  }
  return bounded;
}

void Player::DrawDevice(const QPainterPath& unbounded, bool fill, bool stroke) {
  if (!BeginRop2()) return;
  const QPainterPath path = Bounded(unbounded);
  QPen pen = stroke ? QtPen() : QPen(Qt::NoPen);
  QBrush brush = fill ? wmf::GdiBrush(state_.brush) : QBrush(Qt::NoBrush);
  if (state_.rop2 == 1 || state_.rop2 == 16) {  // R2_BLACK, R2_WHITE
    const QColor c = state_.rop2 == 1 ? Qt::black : Qt::white;
    if (pen.style() != Qt::NoPen) pen.setColor(c);
    if (brush.style() != Qt::NoBrush) brush = QBrush(c);
  }
  painter_.setBackgroundMode(state_.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(QColor(state_.bkColor));
  painter_.setPen(pen);
  painter_.setBrush(brush);
  painter_.setBrushOrigin(deviceToTarget_.map(state_.brushOrg));
  // Raster operations combine pixels by our own code where the painter paints into an image.
  if (painter_.compositionMode() == QPainter::CompositionMode_SourceOver ||
      !wmf::DrawRop2Path(painter_, path, state_.rop2))
    painter_.drawPath(path);
  EndRop2();
}

QPainterPath Player::ArcPath(quint32 type, const QRectF& box, QPointF startPoint, QPointF endPoint) const {
  const QPointF c = box.center();
  // In logical units with y down the arc runs counter-clockwise on screen unless AD_CLOCKWISE.
  const bool flipped = transform_.determinant() < 0;
  const double start = ScreenAngle(c, startPoint);
  double span = ScreenAngle(c, endPoint) - start;
  if (state_.clockwise != flipped) {
    if (span >= 0) span -= 360;
  } else if (span <= 0) {
    span += 360;  // equal ends make a full ellipse
  }
  QPainterPath path;
  if (type == kPie) {
    path.moveTo(c);
    path.arcTo(box, start, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(box, start);
    path.arcTo(box, start, span);
    if (type == kChord) path.closeSubpath();
  }
  return path;
}

bool Player::ExecuteShapeRecord(quint32 type, ByteReader& in) {
  State& s = state_;
  switch (type) {
    case kMoveToEx:
    case kLineTo: {
      const int x = in.i32(), y = in.i32();
      if (!in.ok()) return true;
      const QPointF p(x, y);
      if (type == kLineTo) {
        if (path_) {
          if (path_->elementCount() == 0) path_->moveTo(Map(s.position));
          path_->lineTo(Map(p));
        } else {
          const QPointF from = Map(s.position);
          if (lines_.elementCount() == 0 || lines_.currentPosition() != from) lines_.moveTo(from);
          lines_.lineTo(Map(p));
        }
      } else if (path_) {
        path_->moveTo(Map(p));
      }
      s.position = p;
      return true;
    }
    case kRectangle:
    case kEllipse:
    case kRoundRect: {
      const QRectF box = ReadBox(in);
      const int cw = type == kRoundRect ? in.i32() : 0, ch = type == kRoundRect ? in.i32() : 0;
      if (!in.ok()) return true;
      QPainterPath path;
      if (type == kRectangle) path.addRect(box);
      if (type == kEllipse) path.addEllipse(box);
      if (type == kRoundRect) path.addRoundedRect(box, std::abs(cw) / 2.0, std::abs(ch) / 2.0);
      Draw(path, true);
      return true;
    }
    case kArc:
    case kArcTo:
    case kChord:
    case kPie: {
      const QRectF box = ReadBox(in);
      const int x1 = in.i32(), y1 = in.i32(), x2 = in.i32(), y2 = in.i32();
      if (!in.ok()) return true;
      QPainterPath arc = ArcPath(type, box, QPointF(x1, y1), QPointF(x2, y2));
      if (type == kArcTo) {
        // a line from the current position to the arc's start; the arc's end is the new position
        QPainterPath path(s.position);
        path.connectPath(arc);
        s.position = path.currentPosition();
        if (path_ && path_->elementCount() > 0) {
          path_->connectPath(transform_.map(path));
          return true;
        }
        Draw(path, false);
        return true;
      }
      Draw(arc, type != kArc);
      return true;
    }
    case kAngleArc: {
      const int x = in.i32(), y = in.i32();
      const quint32 radius = in.u32();
      const float startAngle = std::bit_cast<float>(in.u32()), sweep = std::bit_cast<float>(in.u32());
      if (!in.ok() || !std::isfinite(startAngle) || !std::isfinite(sweep) || radius > (1u << 30)) return true;
      const QRectF box(x - double(radius), y - double(radius), 2.0 * radius, 2.0 * radius);
      QPainterPath path(s.position);
      path.arcTo(box, startAngle, std::clamp<double>(sweep, -3600, 3600));
      s.position = path.currentPosition();
      Draw(path, false);
      return true;
    }
    case kPolyBezier:
    case kPolygon:
    case kPolyline:
    case kPolyBezierTo:
    case kPolylineTo:
    case kPolyBezier16:
    case kPolygon16:
    case kPolyline16:
    case kPolyBezierTo16:
    case kPolylineTo16: {
      const bool small = type >= kPolyBezier16;
      const quint32 base = small ? type - kPolyBezier16 + kPolyBezier : type;
      in.skip(16);  // bounds
      const quint32 count = in.u32();
      const std::vector<QPointF> points = ReadPoints(in, std::min(count, kMaxPoints), small);
      if (points.empty()) return true;
      const bool to = base == kPolyBezierTo || base == kPolylineTo;
      const bool bezier = base == kPolyBezier || base == kPolyBezierTo;
      QPainterPath path(to ? s.position : points[0]);
      AddPoints(path, points, to ? 0 : 1, bezier);
      if (base == kPolygon) path.closeSubpath();
      if (to) {
        s.position = path.currentPosition();
        if (path_ && path_->elementCount() > 0) {
          path_->connectPath(transform_.map(path));
          return true;
        }
      }
      Draw(path, base == kPolygon);
      return true;
    }
    case kPolyPolyline:
    case kPolyPolygon:
    case kPolyPolyline16:
    case kPolyPolygon16: {
      const bool small = type == kPolyPolyline16 || type == kPolyPolygon16;
      const bool polygon = type == kPolyPolygon || type == kPolyPolygon16;
      in.skip(16);
      const quint32 polys = in.u32(), total = in.u32();
      if (!in.ok() || polys > static_cast<quint64>(in.remaining()) / 4) return true;
      std::vector<quint32> counts(polys);
      for (quint32& c : counts) c = in.u32();
      const std::vector<QPointF> points = ReadPoints(in, std::min(total, kMaxPoints), small);
      QPainterPath path;
      std::size_t next = 0;
      for (const quint32 c : counts) {
        if (c == 0 || c > points.size() - next) break;
        path.moveTo(points[next]);
        for (std::size_t i = next + 1; i < next + c; ++i) path.lineTo(points[i]);
        if (polygon) path.closeSubpath();
        next += c;
      }
      if (!path.isEmpty()) Draw(path, polygon);
      return true;
    }
    case kPolyDraw:
    case kPolyDraw16: {
      in.skip(16);
      const quint32 count = in.u32();
      const std::vector<QPointF> points = ReadPoints(in, std::min(count, kMaxPoints), type == kPolyDraw16);
      const QByteArrayView kinds = in.bytes(static_cast<qsizetype>(points.size()));
      if (!in.ok()) return true;
      QPainterPath path(s.position);
      for (std::size_t i = 0; i < points.size(); ++i) {
        const auto kind = static_cast<quint8>(kinds[static_cast<qsizetype>(i)]);
        if ((kind & kPtMoveTo) == kPtMoveTo) {
          path.moveTo(points[i]);
        } else if (kind & kPtBezierTo && i + 2 < points.size()) {
          path.cubicTo(points[i], points[i + 1], points[i + 2]);
          i += 2;
        } else {
          path.lineTo(points[i]);
        }
        if (kind & kPtCloseFigure) path.closeSubpath();
      }
      s.position = path.currentPosition();
      Draw(path, false);
      return true;
    }
    case kSetPixelV: {
      const int x = in.i32(), y = in.i32();
      const QRgb c = ReadColor(in);
      if (!in.ok() || path_) return true;
      const QPointF p = Map(QPointF(x, y));
      painter_.fillRect(QRectF(p, QSizeF(std::max(1.0, ScaleX()), std::max(1.0, ScaleY()))), QColor(c));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::emf
