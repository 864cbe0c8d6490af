/*
 * Walks the EMF+ records packed in EMF comments and keeps the state they set. Object records fill
 * numbered slots; other records go first to the transform and clip handler, and what it declines
 * goes on to text or drawing. Coordinate state lives in plus_, while the clip in force lives in
 * state_.clip and is copied into plus_ when a save or container begins. Clip and text records find
 * their objects by slot number, so definitions must come before use.
 */
#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"

// The EMF+ records: the choice of records drawn, objects, transforms and clipping.

namespace platform::emf {
namespace {

using namespace plus;

constexpr quint16 kAppendFlag = 0x2000;
// GDI+'s clip combine modes as the region modes of GDI: replace, intersect,
// union, xor, exclude.
constexpr int kCombine[] = {5, 1, 2, 3, 4};
// GDI's region modes have no counterpart, so kCombine has no entry for this one and the clip
// records treat it apart.
constexpr int kComplement = 5;

}  // namespace

bool Player::ExecuteEmfPlusComment(quint32 type, QByteArrayView record) {
  if (type != kComment) return false;
  if (!part_.plus) return true;
  ForEachRecord(record.sliced(8), [this](quint16 t, quint16 flags, QByteArrayView data) {
    // Overwritten by each record, so after the comment it tells whether the last EMF+ record was
    // GetDC.
    gdiRecords_ = t == plus::kGetDc;
    if (t != plus::kHeader) ExecutePlusRecord(t, flags, data);
  });
  return true;
}

QTransform Player::PlusTransform() const {
  // The factors below apply left to right: world, container, page unit and scale, then device to
  // target.
  const double k = UnitScale(plus_.pageUnit, part_.dpi) * plus_.pageScale;
  return plus_.world * plus_.container * QTransform::fromScale(k, k) * deviceToTarget_;
}

void Player::DefinePlusObject(quint16 flags, QByteArrayView data) {
  // Nothing is stored until the object is whole. Flags 0x0503 mean type 5 in slot 3; the 0x7F mask
  // keeps the top flag bit out of the type.
  if (std::optional<QByteArray> whole = plusParts_.Add(flags, data))
    plusObjects_[flags & 0x3F] = ReadObject((flags >> 8) & 0x7F, *whole);
}

void Player::ExecutePlusRecord(quint16 type, quint16 flags, QByteArrayView data) {
  ByteReader in(data);
  if (type == plus::kObject) {
    DefinePlusObject(flags, data);
    return;
  }
  // A record of another kind ends an unfinished object, so its parts cannot be joined to a later
  // one's.
  plusParts_.Drop();
  if (ExecutePlusTransformRecord(type, flags, in)) return;
  if (type == plus::kDrawString || type == plus::kDrawDriverString) {
    ExecutePlusTextRecord(type, flags, in);
    return;
  }
  ExecutePlusDrawRecord(type, flags, in);
}

bool Player::ExecutePlusTransformRecord(quint16 type, quint16 flags, ByteReader& in) {
  // Appending applies m after the world transform, otherwise before it. With a world scale of 2, a
  // translation by 10 moves the picture by 10 when appended and by 20 when not.
  auto combine = [&](const QTransform& m) {
    plus_.world = flags & kAppendFlag ? plus_.world * m : m * plus_.world;
  };
  switch (type) {
    case plus::kSave:
    case plus::kBeginContainer:
    case plus::kBeginContainerNoParams: {
      QTransform place;  // a container's own: from its source rectangle to its destination
      if (type == plus::kBeginContainer) {
        const QRectF dest = ReadRect(in, false), source = ReadRect(in, false);
        // Converts the record's own unit, in which the destination is given, to the page units in
        // force outside the container.
        const double k =
            UnitScale(flags & 0xFF, part_.dpi) / (UnitScale(plus_.pageUnit, part_.dpi) * plus_.pageScale);
        // With k = 1, source (0, 0, 100, 100) and destination (10, 10, 50, 50), the point (100,
        // 100) lands on (60, 60). A source without width or height would divide by zero, so it
        // leaves the identity.
        if (source.width() != 0 && source.height() != 0)
          place =
              QTransform::fromTranslate(-source.x(), -source.y()) *
              QTransform::fromScale(dest.width() * k / source.width(), dest.height() * k / source.height()) *
              QTransform::fromTranslate(dest.x() * k, dest.y() * k);
      }
      const quint32 index = in.u32();
      if (!in.ok()) return true;
      // The copy in plus_ may be stale; it must be refreshed before the snapshot is taken.
      plus_.clip = state_.clip;
      if (plusSaved_.size() < 4096) plusSaved_[index] = plus_;
      if (type != plus::kSave) {
        // Inside a container the world transform starts anew, within the
        // transform outside it.
        plus_.container = place * plus_.world * plus_.container;
        plus_.world = QTransform();
      }
      return true;
    }
    case plus::kRestore:
    case plus::kEndContainer: {
      const auto it = plusSaved_.find(in.u32());
      if (!in.ok() || it == plusSaved_.end()) return true;
      plus_ = it->second;
      // Erased only after the copy above, since this invalidates the iterator. The entry goes
      // together with those after it in the map, so an index cannot be restored twice without a
      // new save.
      plusSaved_.erase(it, plusSaved_.end());
      SetClip(plus_.clip);
      return true;
    }
    case plus::kSetWorldTransform:
      plus_.world = ReadMatrix(in);
      return true;
    case plus::kResetWorldTransform:
      plus_.world = QTransform();
      return true;
    case plus::kMultiplyWorldTransform: {
      const QTransform m = ReadMatrix(in);
      if (in.ok()) combine(m);
      return true;
    }
    case plus::kTranslateWorldTransform:
    case plus::kScaleWorldTransform: {
      const double x = ReadFloat(in), y = ReadFloat(in);
      if (in.ok())
        combine(type == plus::kTranslateWorldTransform ? QTransform::fromTranslate(x, y)
                                                       : QTransform::fromScale(x, y));
      return true;
    }
    case plus::kRotateWorldTransform: {
      const double angle = ReadFloat(in);
      if (in.ok()) combine(QTransform().rotate(angle));
      return true;
    }
    case plus::kSetPageTransform: {
      const double scale = ReadFloat(in);
      if (!in.ok()) return true;
      plus_.pageUnit = flags & 0xFF;
      // Zero, negative and NaN scales become 1, which also keeps the division in BeginContainer
      // from meeting a zero page scale.
      plus_.pageScale = scale > 0 ? scale : 1;
      return true;
    }
    case plus::kResetClip:
      SetClip(std::nullopt);
      return true;
    case plus::kSetClipRect:
    case plus::kSetClipPath:
    case plus::kSetClipRegion: {
      const int mode = (flags >> 8) & 0xF;
      // Has to come before mode indexes the five entries of kCombine.
      if (mode > kComplement) return true;
      QPainterPath area;
      const plus::Object& object = plusObjects_[flags & 0x3F];
      if (type == plus::kSetClipRect) {
        area.addRect(ReadRect(in, false));
        if (!in.ok()) return true;
        area = PlusTransform().map(area);
      } else if (const auto* path = std::get_if<QPainterPath>(&object); path && type == plus::kSetClipPath) {
        area = PlusTransform().map(*path);
      } else if (const auto* region = std::get_if<Region>(&object); region && type == plus::kSetClipRegion) {
        // baseClip_ is already in target coordinates, so it must not go through the transform.
        area = region->infinite ? baseClip_ : PlusTransform().map(region->area);
      }
      if (mode == kComplement)  // what the new area holds outside the clip
        SetClip(area.subtracted(state_.clip.value_or(baseClip_)).intersected(baseClip_));
      else
        CombineClip(area, kCombine[mode]);
      return true;
    }
    case plus::kOffsetClip: {
      const double dx = ReadFloat(in), dy = ReadFloat(in);
      if (!in.ok() || !state_.clip) return true;
      const QTransform t = PlusTransform();
      // Subtracting the mapped origin leaves the offset without the translation: at scale 2 and
      // translation 100, (10, 0) gives 120 - 100 = 20.
      const QPointF d = t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0));
      SetClip(state_.clip->translated(d).intersected(baseClip_));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::emf
