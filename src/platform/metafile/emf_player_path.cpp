/*
 * Collects paths, draws them or clips to them, and fills, frames or inverts regions. A path is
 * open in path_ between its begin and end records, then waits in closedPath_ until a fill, stroke
 * or clip record uses it up. Clip changes end in SetClip, which stores the clip in state_.clip and
 * has ApplyClip pass it to the painter, so the two stay in step. An unset clip stands for
 * BaseClip(), the bounds that combined clips are held within.
 */
#include <QPainterPathStroker>
#include <algorithm>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/metafile_pixels.h"

// Paths, clipping and regions.

namespace platform::emf {
namespace {

enum : quint32 { kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5 };
constexpr quint32 kMaxRegionRects = 1 << 16;

}  // namespace

bool Player::ExecutePathRecord(quint32 type, ByteReader& in) {
  switch (type) {
    case kBeginPath:
      path_ = QPainterPath();
      closedPath_.reset();
      return true;
    case kEndPath:
      if (path_) closedPath_ = std::move(*path_);
      // The move leaves the optional engaged, so it must be reset, or later records would still
      // find a path open.
      path_.reset();
      return true;
    case kCloseFigure:
      if (path_) path_->closeSubpath();
      return true;
    case kAbortPath:
      path_.reset();
      closedPath_.reset();
      return true;
    case kFlattenPath:
      return true;  // curves stay curves: they draw the same
    case kWidenPath:
      if (closedPath_) {
        QPainterPathStroker stroker(QtPen());
        // A pen of width 0 would give the stroker no area to outline, hence at least 1.
        stroker.setWidth(std::max(1.0, QtPen().widthF()));
        closedPath_ = stroker.createStroke(*closedPath_);
      }
      return true;
    case kFillPath:
    case kStrokeAndFillPath:
    case kStrokePath:
    case kSelectClipPath: {
      const quint32 mode = type == kSelectClipPath ? in.u32() : 0;
      // A path that was never ended is used as well. Both are cleared before the check below, so a
      // short record uses up the path too.
      std::optional<QPainterPath> path = closedPath_ ? closedPath_ : path_;
      path_.reset();
      closedPath_.reset();
      if (!path || !in.ok()) return true;
      path->setFillRule(state_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
      if (type == kSelectClipPath)
        CombineClip(*path, mode);
      else
        DrawDevice(*path, type != kStrokePath, type != kFillPath);
      return true;
    }
    default:
      return false;
  }
}

QPainterPath Player::ReadRegion(ByteReader& in, quint32 size, bool logical) {
  // RGNDATAHEADER: its size, type, rectangle count, data size and bounds; then the rectangles.
  const QByteArrayView data = in.bytes(size);
  // A reader of its own keeps the rectangle count from running on into the fields after the
  // region.
  ByteReader rgn(data);
  rgn.skip(8);
  const quint32 count = rgn.u32();
  rgn.skip(20);
  QRegion region;
  for (quint32 i = 0; i < std::min(count, kMaxRegionRects) && rgn.remaining() >= 16; ++i) {
    const int l = rgn.i32(), t = rgn.i32(), r = rgn.i32(), b = rgn.i32();
    // Right and bottom lie outside the rectangle, but QRect takes its last pixel: 10 to 20 becomes
    // 10 to 19, ten wide. Empty and reversed rectangles are dropped.
    if (r > l && b > t) region += QRect(QPoint(l, t), QPoint(r - 1, b - 1));
  }
  QPainterPath path;
  path.addRegion(region);
  return (logical ? transform_ : deviceToTarget_).map(path);
}

bool Player::ExecuteClipRecord(quint32 type, ByteReader& in) {
  switch (type) {
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const int l = in.i32(), t = in.i32(), r = in.i32(), b = in.i32();
      if (!in.ok()) return true;
      QPainterPath rect;
      rect.addRect(QRectF(QPointF(l, t), QPointF(r, b)).normalized());
      CombineClip(transform_.map(rect), type == kIntersectClipRect ? kRgnAnd : kRgnDiff);
      return true;
    }
    case kOffsetClipRgn: {
      const int x = in.i32(), y = in.i32();
      if (!in.ok() || !state_.clip) return true;
      // Taking the difference of two mapped points leaves out the mapping's own shift: at scale 2
      // and shift 5, an offset of 3 gives 11 - 5 = 6.
      const QPointF d = Map(QPointF(x, y)) - Map(QPointF(0, 0));
      SetClip(state_.clip->translated(d).intersected(BaseClip()));
      return true;
    }
    case kSetMetaRgn:
      // The clip becomes the region all later clips stay within, and the clip is reset.
      state_.metaClip = state_.clip.value_or(BaseClip());
      // Must follow the copy into metaClip, which would otherwise find the clip already gone.
      SetClip(std::nullopt);
      return true;
    case kExtSelectClipRgn: {
      const quint32 size = in.u32(), mode = in.u32();
      if (!in.ok()) return true;
      // An empty region has a meaning in copy mode alone; with other modes the clip stays as it
      // is.
      if (size == 0) {
        if (mode == kRgnCopy) SetClip(std::nullopt);  // back to no clip at all
        return true;
      }
      CombineClip(ReadRegion(in, size, false), mode);
      return true;
    }
    case kFillRgn:
    case kFrameRgn:
    case kInvertRgn:
    case kPaintRgn: {
      in.skip(16);  // bounds
      const quint32 size = in.u32();
      const quint32 brushIndex = type == kFillRgn || type == kFrameRgn ? in.u32() : 0;
      const int w = type == kFrameRgn ? in.i32() : 0, h = type == kFrameRgn ? in.i32() : 0;
      if (!in.ok()) return true;
      const QPainterPath area = ReadRegion(in, size, true);
      // Index 0, or an index that holds something other than a brush, falls back to the selected
      // brush.
      const Object* o = brushIndex ? ObjectAt(brushIndex) : nullptr;
      const QBrush brush =
          wmf::GdiBrush(o && std::holds_alternative<Brush>(*o) ? std::get<Brush>(*o) : state_.brush);
      if (type == kInvertRgn) {
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.fillPath(area, Qt::black);
        EndRop2();
      } else if (type == kFrameRgn) {
        // Simplifying merges the region's rectangles, whose shared edges would otherwise be
        // stroked as well. The pen's width adds both scaled frame sizes: 2 and 3 at scale 1 give
        // 5.
        painter_.strokePath(
            area.simplified(),
            QPen(brush, std::min(std::abs(w * ScaleX()) + std::abs(h * ScaleY()), wmf::kMaxPenWidth)));
      } else {
        painter_.fillPath(area, brush);
      }
      return true;
    }
    default:
      return false;
  }
}

void Player::CombineClip(const QPainterPath& area, int mode) {
  const QPainterPath& base = BaseClip();
  // Combining can reach outside the base when `area` adds something, so those modes intersect with
  // it again; intersecting or subtracting only shrinks a clip already inside. An unknown mode
  // changes nothing.
  const QPainterPath current = state_.clip.value_or(base);
  switch (mode) {
    case kRgnAnd:
      SetClip(current.intersected(area));
      break;
    case kRgnOr:
      SetClip(state_.clip ? current.united(area).intersected(base) : current);
      break;
    case kRgnXor:
      SetClip(current.subtracted(area).united(area.subtracted(current)).intersected(base));
      break;
    case kRgnDiff:
      SetClip(current.subtracted(area));
      break;
    case kRgnCopy:
      SetClip(area.intersected(base));
      break;
    default:
      break;
  }
}

// An empty path is still a clip and differs from nullopt, for which ApplyClip goes back to
// BaseClip().
void Player::SetClip(std::optional<QPainterPath> clip) {
  state_.clip = std::move(clip);
  ApplyClip();
}

void Player::ApplyClip() {
  // A rectangle clips as one: Qt clips to paths through a mask, which makes
  // every stroke after it several times slower.
  const QPainterPath& clip = state_.clip ? *state_.clip : BaseClip();
  if (const std::optional<QRectF> box = wmf::PathAsRect(clip))
    painter_.setClipRect(*box);
  else
    painter_.setClipPath(clip);
}

}  // namespace platform::emf
