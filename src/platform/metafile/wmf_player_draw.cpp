#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_records.h"

// Pens, brushes, shapes and clipping.

namespace platform::wmf {
namespace {

// Device widths above this are drawn at it: wider pens only cost time.
constexpr double kMaxPenWidth = 1e5;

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
    case 12:
      return M::RasterOp_SourceOrNotDestination;
    case 14:
      return M::RasterOp_NotSourceOrDestination;
    case 15:
      return M::RasterOp_SourceOrDestination;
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

// Angle in degrees, counter-clockwise on screen, of p seen from c.
double ScreenAngle(QPointF c, QPointF p) { return std::atan2(c.y() - p.y(), p.x() - c.x()) * 180.0 / M_PI; }

}  // namespace

QPen Player::QtPen() const {
  const Pen& p = state_.pen;
  const int style = p.style & kPsStyleMask;
  if (style == kPsNull) return Qt::NoPen;
  const double width = std::min(p.width * std::abs(ScaleX()), kMaxPenWidth);
  QPen pen(QColor(p.color), width < 1.5 ? 0 : width);
  // Styled lines are one pixel wide, with GDI's dash lengths; wider pens draw solid, as GDI does.
  static const QList<qreal> kDashes[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
  if (style >= 1 && style <= 4 && width < 1.5) pen.setDashPattern(kDashes[style]);
  const int cap = p.style & 0x0F00, join = p.style & 0xF000;
  pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
  return pen;
}

QBrush Player::QtBrush(const Brush& b) const {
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

bool Player::BeginRop2() {
  const int rop2 = state_.rop2;
  if (rop2 == kR2Nop) return false;
  painter_.setCompositionMode(Rop2Mode(rop2));
  return true;
}

void Player::ApplyBackground() {
  painter_.setBackgroundMode(state_.bkMode == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(QColor(state_.bkColor));
}

void Player::FillAndStroke(const QPainterPath& path, bool fill) {
  if (!BeginRop2()) return;
  QPen pen = QtPen();
  QBrush brush = fill ? QtBrush(state_.brush) : QBrush(Qt::NoBrush);
  if (state_.rop2 == kR2Black || state_.rop2 == kR2White) {
    const QColor c = state_.rop2 == kR2Black ? Qt::black : Qt::white;
    if (pen.style() != Qt::NoPen) pen.setColor(c);
    if (brush.style() != Qt::NoBrush) brush = QBrush(c);
  }
  painter_.setPen(pen);
  painter_.setBrush(brush);
  painter_.drawPath(path);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool Player::ExecuteShapeRecord(quint16 function, ByteReader& in) {
  switch (function) {
    case kMoveTo:
    case kLineTo: {
      const int y = in.i16(), x = in.i16();
      if (!in.ok()) return true;
      if (function == kLineTo) {
        QPainterPath path(Map(state_.position.x(), state_.position.y()));
        path.lineTo(Map(x, y));
        FillAndStroke(path, false);
      }
      state_.position = QPointF(x, y);
      return true;
    }
    case kRectangle:
    case kEllipse:
    case kRoundRect: {
      int rh = 0, rw = 0;
      if (function == kRoundRect) {
        rh = in.i16();
        rw = in.i16();
      }
      const int b = in.i16(), r = in.i16(), t = in.i16(), l = in.i16();
      if (!in.ok()) return true;
      const QRectF rect = MapRect(l, t, r, b);
      QPainterPath path;
      if (function == kRectangle) path.addRect(rect);
      if (function == kEllipse) path.addEllipse(rect);
      if (function == kRoundRect)
        path.addRoundedRect(rect, std::abs(rw * ScaleX()) / 2, std::abs(rh * ScaleY()) / 2);
      FillAndStroke(path, true);
      return true;
    }
    case kArc:
    case kPie:
    case kChord:
      DrawArcRecord(function, in);
      return true;
    case kPolygon:
    case kPolyline: {
      QPolygonF points;
      for (int n = in.i16(); n > 0 && in.remaining() >= 4; --n) {
        const int x = in.i16();
        points << Map(x, in.i16());
      }
      QPainterPath path;
      path.setFillRule(state_.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
      if (points.isEmpty()) return true;
      path.addPolygon(points);
      if (function == kPolygon) path.closeSubpath();
      FillAndStroke(path, function == kPolygon);
      return true;
    }
    case kPolyPolygon: {
      const int polygons = in.u16();
      std::vector<int> counts;
      for (int i = 0; i < polygons && in.ok(); ++i) counts.push_back(in.u16());
      if (!in.ok()) return true;
      QPainterPath path;
      path.setFillRule(state_.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
      for (int count : counts) {
        QPolygonF points;
        for (int n = count; n > 0 && in.remaining() >= 4; --n) {
          const int x = in.i16();
          points << Map(x, in.i16());
        }
        if (points.isEmpty()) continue;
        path.addPolygon(points);
        path.closeSubpath();
      }
      FillAndStroke(path, true);
      return true;
    }
    case kSetPixel: {
      const QRgb c = ReadColor(in);
      const int y = in.i16(), x = in.i16();
      if (!in.ok() || !BeginRop2()) return true;
      const QPointF p = Map(x, y);
      painter_.fillRect(
          QRectF(p, QSizeF(std::max(1.0, std::abs(ScaleX())), std::max(1.0, std::abs(ScaleY())))), QColor(c));
      painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return true;
    }
    case kFloodFill:
    case kExtFloodFill: {
      const int mode = function == kExtFloodFill ? in.u16() : 0;
      const QRgb c = ReadColor(in);
      const int y = in.i16(), x = in.i16();
      if (in.ok()) FloodFill(x, y, c, mode == 1);
      return true;
    }
    default:
      return false;
  }
}

void Player::DrawArcRecord(quint16 function, ByteReader& in) {
  const int yEnd = in.i16(), xEnd = in.i16(), yStart = in.i16(), xStart = in.i16();
  const int b = in.i16(), r = in.i16(), t = in.i16(), l = in.i16();
  if (!in.ok()) return;
  const QRectF rect = MapRect(l, t, r, b);
  const QPointF c = rect.center();
  const double start = ScreenAngle(c, Map(xStart, yStart));
  double span = ScreenAngle(c, Map(xEnd, yEnd)) - start;
  if (span <= 0) span += 360;  // arcs run counter-clockwise; equal ends make a full ellipse
  QPainterPath path;
  if (function == kPie) {
    path.moveTo(c);
    path.arcTo(rect, start, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(rect, start);
    path.arcTo(rect, start, span);
    if (function == kChord) path.closeSubpath();
  }
  FillAndStroke(path, function != kArc);
}

void Player::FloodFill(int x, int y, QRgb color, bool surface) {
  // Only where the painter draws into an image whose pixels can be read.
  if (painter_.device()->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(painter_.device());
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied &&
      image->format() != QImage::Format_ARGB32)
    return;
  const QPoint start = painter_.deviceTransform().map(Map(x, y)).toPoint();
  if (!image->rect().contains(start) || state_.brush.style != kBsSolid) return;
  // FLOODFILLSURFACE spreads over pixels of `color`; FLOODFILLBORDER up to pixels of it.
  const QRgb key = color & 0xFFFFFF;
  auto inside = [&](QRgb p) { return ((p & 0xFFFFFF) == key) == surface; };
  const int w = image->width(), h = image->height();
  std::vector<bool> done(static_cast<std::size_t>(w) * h, false);
  std::vector<QPoint> stack{start};
  const QRgb brushColor = 0xFF000000 | state_.brush.color;
  while (!stack.empty() && floodBudget_ > 0) {
    const QPoint p = stack.back();
    stack.pop_back();
    if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) continue;
    const std::size_t i = static_cast<std::size_t>(p.y()) * w + p.x();
    auto* row = reinterpret_cast<QRgb*>(image->scanLine(p.y()));
    if (done[i] || !inside(row[p.x()])) continue;
    done[i] = true;
    --floodBudget_;
    row[p.x()] = brushColor;
    stack.insert(stack.end(),
                 {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}});
  }
}

bool Player::ExecuteClipRecord(quint16 function, ByteReader& in) {
  switch (function) {
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const int b = in.i16(), r = in.i16(), t = in.i16(), l = in.i16();
      if (!in.ok()) return true;
      const QRegion rect(MapRect(l, t, r, b).toRect());
      const QRegion current = state_.clip.value_or(baseClip_);
      SetClip(function == kIntersectClipRect ? current & rect : current - rect);
      return true;
    }
    case kSelectClipRegion: {
      const Object* o = ObjectAt(in.u16());
      const auto* region = o ? std::get_if<Region>(o) : nullptr;
      SetClip(region ? std::optional(MapRegion(region->area)) : std::nullopt);
      return true;
    }
    case kOffsetClipRgn: {
      const int y = in.i16(), x = in.i16();
      if (in.ok() && state_.clip)
        SetClip(state_.clip->translated(qRound(x * ScaleX()), qRound(y * ScaleY())));
      return true;
    }
    case kFillRegion:
    case kFrameRegion:
    case kPaintRegion:
    case kInvertRegion: {
      const Object* region = ObjectAt(in.u16());
      const Object* brush =
          function == kFillRegion || function == kFrameRegion ? ObjectAt(in.u16()) : nullptr;
      const int h = in.i16(), w = in.i16();
      const auto* area = region ? std::get_if<Region>(region) : nullptr;
      if (!area) return true;
      const QRegion mapped = MapRegion(area->area);
      const QBrush qbrush =
          QtBrush(brush && std::get_if<Brush>(brush) ? *std::get_if<Brush>(brush) : state_.brush);
      QPainterPath path;
      path.addRegion(mapped);
      if (function == kInvertRegion) painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
      if (function == kFrameRegion && in.ok())
        painter_.strokePath(
            path.simplified(),
            QPen(qbrush, std::min(std::abs(w * ScaleX()) + std::abs(h * ScaleY()), kMaxPenWidth)));
      else if (function != kFrameRegion)
        painter_.fillPath(path, function == kInvertRegion ? QBrush(Qt::black) : qbrush);
      painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return true;
    }
    default:
      return false;
  }
}

void Player::SetClip(std::optional<QRegion> clip) {
  state_.clip = std::move(clip);
  ApplyClip();
}

void Player::ApplyClip() { painter_.setClipRegion(state_.clip ? *state_.clip & baseClip_ : baseClip_); }

}  // namespace platform::wmf
