/*
 * Carries out the metafile records that draw lines, shapes and regions and that change the clip. A
 * record's numbers are read from the ByteReader, mapped from logical to device coordinates and,
 * for most shapes, built into a QPainterPath that FillAndStroke paints with the current pen, brush
 * and raster operation. The clip is kept in state_ apart from baseClip_, and the two are joined
 * when it reaches the painter. Code that changes the composition mode sets it back to SourceOver
 * before it returns.
 */
#include <algorithm>
#include <cmath>

#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/metafile_pixels.h"
#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_records.h"

// Pens, brushes, shapes and clipping.

namespace platform::wmf {
namespace {

// Angle in degrees, counter-clockwise on screen, of p seen from c.
double ScreenAngle(QPointF c, QPointF p) { return std::atan2(c.y() - p.y(), p.x() - c.x()) * 180.0 / M_PI; }

}  // namespace

// The scale's sign is dropped because a mirrored axis must not give a negative width.
QPen Player::QtPen() const { return GdiPen(state_.pen, state_.pen.width * std::abs(ScaleX())); }

QBrush Player::QtBrush(const Brush& b) const { return GdiBrush(b); }

// On false the caller draws nothing and the mode is untouched. On true the mode stays on the
// painter, so the caller must set SourceOver again.
bool Player::BeginRop2() {
  const int rop2 = state_.rop2;
  if (rop2 == kR2Nop) return false;
  painter_.setCompositionMode(Rop2Mode(rop2));
  return true;
}

// The painter holds its own copy of these values, so this has to run again after bkMode or bkColor
// changes.
void Player::ApplyBackground() {
  painter_.setBackgroundMode(state_.bkMode == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(QColor(state_.bkColor));
}

// With SourceOver the path is drawn directly. With another mode DrawRop2Path is tried first, and
// drawPath under that mode is the fallback when it returns false.
void Player::FillAndStroke(const QPainterPath& path, bool fill) {
  if (!BeginRop2()) return;
  const int rop2 = state_.rop2;
  QPen pen = QtPen();
  QBrush brush = fill ? QtBrush(state_.brush) : QBrush(Qt::NoBrush);
  // These two operations ignore the source colour, so the colour is swapped but absence is kept: a
  // null pen or hollow brush still paints nothing, while a patterned brush becomes solid.
  if (rop2 == kR2Black || rop2 == kR2White) {
    const QColor c = rop2 == kR2Black ? Qt::black : Qt::white;
    if (pen.style() != Qt::NoPen) pen.setColor(c);
    if (brush.style() != Qt::NoBrush) brush = QBrush(c);
  }
  painter_.setPen(pen);
  painter_.setBrush(brush);
  // Raster operations combine pixels by our own code where the painter paints into an image.
  if (painter_.compositionMode() == QPainter::CompositionMode_SourceOver ||
      !DrawRop2Path(painter_, path, rop2))
    painter_.drawPath(path);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// False means only that the code is not one of these; a record cut short still counts as handled
// and returns true.
bool Player::ExecuteShapeRecord(quint16 function, ByteReader& in) {
  switch (function) {
    case kMoveTo:
    case kLineTo: {
      // Coordinates are stored y first. The declarators of one declaration are evaluated left to
      // right, so their order here is the order of the bytes.
      const int y = in.i16(), x = in.i16();
      if (!in.ok()) return true;
      if (function == kLineTo) {
        QPainterPath path(Map(state_.position.x(), state_.position.y()));
        path.lineTo(Map(x, y));
        FillAndStroke(path, false);
      }
      // The position stays in logical units and moves even when the raster operation draws
      // nothing.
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
      // The record gives the full width and height of the corner ellipse, hence the halves: rw 20
      // at a scale of 0.5 gives a radius of 5.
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
      // A negative count gives no points, and a count too large stops at the last whole point: 5
      // points claimed with 10 bytes left yield 2.
      for (int n = in.i16(); n > 0 && in.remaining() >= 4; --n) {
        // Points are stored x first. x needs its own statement, as the order in which call
        // arguments are evaluated is unspecified.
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
      // The point counts of all polygons come before the first point, so they are collected first;
      // a cut list drops the whole record.
      const int polygons = in.u16();
      std::vector<int> counts;
      for (int i = 0; i < polygons && in.ok(); ++i) counts.push_back(in.u16());
      if (!in.ok()) return true;
      QPainterPath path;
      path.setFillRule(state_.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
      // The polygons share one path so that the fill rule works across them: with odd-even
      // filling, a square inside another leaves a hole.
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
      // The read is tested first because BeginRop2 changes the painter's mode, which this early
      // return would leave set.
      if (!in.ok() || !BeginRop2()) return true;
      const QPointF p = Map(x, y);
      // A logical pixel covers at least one device pixel, so it does not vanish when scaled down:
      // a scale of 0.25 gives 1 × 1, a scale of 3 gives 3 × 3.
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

// Angles are taken from the mapped points, so a mirrored mapping is already in them.
void Player::DrawArcRecord(quint16 function, ByteReader& in) {
  const int yEnd = in.i16(), xEnd = in.i16(), yStart = in.i16(), xStart = in.i16();
  const int b = in.i16(), r = in.i16(), t = in.i16(), l = in.i16();
  if (!in.ok()) return;
  const QRectF rect = MapRect(l, t, r, b);
  const QPointF c = rect.center();
  const double start = ScreenAngle(c, Map(xStart, yStart));
  // Each angle lies within ±180, so the difference can come out negative: from 170 to -170 it is
  // -340, and adding 360 gives the true sweep of 20.
  double span = ScreenAngle(c, Map(xEnd, yEnd)) - start;
  if (span <= 0) span += 360;  // arcs run counter-clockwise; equal ends make a full ellipse
  QPainterPath path;
  if (function == kPie) {
    path.moveTo(c);
    path.arcTo(rect, start, span);
    path.closeSubpath();
  } else {
    // arcTo joins the current point to the arc with a line. Starting on the arc avoids a stray
    // line from the path's origin; the pie starts at the centre because it wants that line.
    path.arcMoveTo(rect, start);
    path.arcTo(rect, start, span);
    if (function == kChord) path.closeSubpath();
  }
  FillAndStroke(path, function != kArc);
}

// Brushes that are not solid fill nothing here. The brush colour gets full alpha before it is used
// as a pixel value.
void Player::FloodFill(int x, int y, QRgb color, bool surface) {
  if (state_.brush.style != kBsSolid) return;
  FloodFillPixels(painter_, Map(x, y), color, surface, 0xFF000000 | state_.brush.color, floodBudget_);
}

bool Player::ExecuteClipRecord(quint16 function, ByteReader& in) {
  switch (function) {
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const int b = in.i16(), r = in.i16(), t = in.i16(), l = in.i16();
      if (!in.ok()) return true;
      const QRegion rect(MapRect(l, t, r, b).toRect());
      // With no clip chosen yet the work starts from baseClip_, so excluding a rectangle leaves
      // the rest of the base area.
      const QRegion current = state_.clip.value_or(baseClip_);
      SetClip(function == kIntersectClipRect ? current & rect : current - rect);
      return true;
    }
    case kSelectClipRegion: {
      const Object* o = ObjectAt(in.u16());
      const auto* region = o ? std::get_if<Region>(o) : nullptr;
      // An object that is not a region removes the clip, which leaves baseClip_ alone in force.
      SetClip(region ? std::optional(MapRegion(region->area)) : std::nullopt);
      return true;
    }
    case kOffsetClipRgn: {
      const int y = in.i16(), x = in.i16();
      // x and y are distances, so they are scaled without the mapping's origin. Without a clip of
      // its own the state has nothing to move, and baseClip_ stays put.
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
      // Only kFrameRegion uses the size, so only that branch asks whether the read succeeded.
      const int h = in.i16(), w = in.i16();
      const auto* area = region ? std::get_if<Region>(region) : nullptr;
      if (!area) return true;
      const QRegion mapped = MapRegion(area->area);
      const QBrush qbrush =
          QtBrush(brush && std::get_if<Brush>(brush) ? *std::get_if<Brush>(brush) : state_.brush);
      QPainterPath path;
      path.addRegion(mapped);
      // This mode inverts what is already there; the black brush below only marks which pixels to
      // touch.
      if (function == kInvertRegion) painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
      // The border is a stroke as wide as both sizes together: w 3 and h 2 at scale 1 give 5,
      // capped at kMaxPenWidth.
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

// Setting the region replaces the painter's earlier clip, so a clip can grow again, but not beyond
// baseClip_.
void Player::ApplyClip() { painter_.setClipRegion(state_.clip ? *state_.clip & baseClip_ : baseClip_); }

}  // namespace platform::wmf
