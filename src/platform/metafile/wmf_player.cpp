/*
 * Runs a metafile's records in file order against a painter, and handles those that change the
 * drawing state or the object table. Play offers each record to a chain of handlers until one
 * claims it. State records edit state_, and those that touch the mapping end by rebuilding
 * transform_, through which logical coordinates reach the target. Object records fill numbered
 * slots in objects_; selecting one copies it into state_, so what is drawn depends on the copy and
 * not on the slot.
 */
#include "platform/metafile/wmf_player.h"

#include <algorithm>
#include <cmath>

#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/metafile_pixels.h"
#include "platform/metafile/wmf_dib.h"
#include "platform/metafile/wmf_records.h"

namespace platform::wmf {
namespace {

constexpr std::size_t kMaxSavedStates = 1024;
constexpr int kMaxObjects = 65535;
constexpr int kMaxRegionRects = 4096;

}  // namespace

// Starts with a mapping that lays the frame exactly over the target. The viewport takes the extent
// without its signs, while the window keeps them, so a negative axis comes out mirrored: a frame
// of 2000 x -1000 on a 500 x 250 target gets a frame scale of 0.25 on both axes and a y scale of
// -1.
Player::Player(const Document& doc, QPainter& painter, const QRectF& target)
    : doc_(doc),
      painter_(painter),
      target_(target),
      deviceUnitsPerInch_(doc.unitsPerInch()),
      objects_(static_cast<std::size_t>(doc.objectCount())),
      floodBudget_(kPixelBudget) {
  const QPoint extent = doc.frameExtent();
  const QPoint deviceExtent(std::abs(extent.x()), std::abs(extent.y()));
  frameScale_ = QPointF(target.width() / deviceExtent.x(), target.height() / deviceExtent.y());
  state_.windowOrg = doc.frameOrigin();
  state_.windowExt = extent;
  state_.viewportExt = deviceExtent;
  // Rounding outwards keeps partly covered edge pixels inside; a clip the caller has already set
  // narrows the area further.
  const QRegion targetRegion(target.toAlignedRect());
  baseClip_ = painter.hasClipping() ? painter.clipRegion() & targetRegion : targetRegion;
  UpdateTransform();
}

void Player::Play() {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  // The painter has to match the initial state before the first record runs. Both calls come after
  // save(), so the caller gets its own settings back.
  ApplyClip();
  ApplyBackground();
  for (const Record& r : doc_.records()) Execute(r);
  painter_.restore();
  painterFont_ = nullptr;  // the restore gave the painter its caller's font back
}

// A handler returns true for a function it owns even when the record is damaged and ignored, which
// ends the chain with the reader partly used. The bitmap handler comes last, so its result is not
// needed; it also gets the parameter size, by which it recognises blits that carry no bitmap.
void Player::Execute(const Record& r) {
  ByteReader in(doc_.params(r));
  if (ExecuteStateRecord(r.function, in) || ExecuteObjectRecord(r.function, in) ||
      ExecuteShapeRecord(r.function, in) || ExecuteClipRecord(r.function, in) ||
      ExecuteTextRecord(r.function, in))
    return;
  ExecuteBitmapRecord(r.function, in, r.size);
}

void Player::UpdateTransform() {
  const State& s = state_;
  // A zero window extent gives scale 0, which collapses the picture on that axis instead of
  // dividing by zero.
  auto ratio = [](int num, int den) { return den == 0 ? 0.0 : static_cast<double>(num) / den; };
  double sx = ratio(s.viewportExt.x(), s.windowExt.x());
  double sy = ratio(s.viewportExt.y(), s.windowExt.y());
  static constexpr int kUnitsPerInch[] = {0, 0, 254, 2540, 100, 1000, 1440};  // MM_LOMETRIC..MM_TWIPS
  if (s.mapMode >= kMmLoMetric && s.mapMode <= kMmTwips) {
    // The fixed modes ignore the extents: at 96 units per inch MM_LOMETRIC gives 96 / 254, about
    // 0.378. Their y axis runs up, hence the negative sy.
    sx = static_cast<double>(deviceUnitsPerInch_) / kUnitsPerInch[s.mapMode];
    sy = -sx;
  } else if (s.mapMode == kMmIsotropic) {  // the smaller scale on both axes
    // Only the magnitudes are made equal; each axis keeps its direction, so 2 and -0.5 become 0.5
    // and -0.5.
    const double m = std::min(std::abs(sx), std::abs(sy));
    sx = std::copysign(m, sx);
    sy = std::copysign(m, sy);
  }
  const double kx = frameScale_.x(), ky = frameScale_.y();
  // Logical units go to viewport units first, then through the frame scale to the target. With sx
  // 1, kx 0.25, a window origin of 100 and a target at 10, x = 300 lands at (300 - 100) * 0.25 +
  // 10 = 60.
  transform_ =
      QTransform(sx * kx, 0, 0, sy * ky, (s.viewportOrg.x() - s.windowOrg.x() * sx) * kx + target_.x(),
                 (s.viewportOrg.y() - s.windowOrg.y() * sy) * ky + target_.y());
}

// A negative scale swaps the mapped corners, so the result is normalized to a positive width and
// height.
QRectF Player::MapRect(int left, int top, int right, int bottom) const {
  return QRectF(Map(left, top), Map(right, bottom)).normalized();
}

// Cases that change the mapping leave the switch with break and reach UpdateTransform at the end;
// the others return at once. Values are stored only after in.ok() confirms that the fields were
// all there.
bool Player::ExecuteStateRecord(quint16 function, ByteReader& in) {
  State& s = state_;
  auto readPoint = [&in] {
    // Points are stored y first. The separate variable fixes the reading order, which C++ leaves
    // open between the arguments of one call.
    const int y = in.i16();
    return QPoint(in.i16(), y);
  };
  switch (function) {
    case kSetWindowOrg:
    case kSetWindowExt:
    case kSetViewportOrg:
    case kSetViewportExt:
    case kOffsetWindowOrg:
    case kOffsetViewportOrg: {
      const QPoint p = readPoint();
      if (!in.ok()) return true;
      if (function == kSetWindowOrg) s.windowOrg = p;
      if (function == kSetWindowExt) s.windowExt = p;
      if (function == kSetViewportOrg) s.viewportOrg = p;
      if (function == kSetViewportExt) s.viewportExt = p;
      if (function == kOffsetWindowOrg) s.windowOrg += p;
      if (function == kOffsetViewportOrg) s.viewportOrg += p;
      break;
    }
    case kScaleWindowExt:
    case kScaleViewportExt: {
      const int yDen = in.i16(), yNum = in.i16(), xDen = in.i16(), xNum = in.i16();
      if (!in.ok() || xDen == 0 || yDen == 0) return true;
      QPoint& e = function == kScaleWindowExt ? s.windowExt : s.viewportExt;
      // Multiplying before dividing keeps the fraction: 5 scaled by 3/2 gives 7, not 5. The clamp
      // holds the extent to 16-bit range however often it is scaled.
      e = QPoint(static_cast<int>(std::clamp<qint64>(qint64{e.x()} * xNum / xDen, -32768, 32767)),
                 static_cast<int>(std::clamp<qint64>(qint64{e.y()} * yNum / yDen, -32768, 32767)));
      break;
    }
    case kSetMapMode: {
      const int mode = in.u16();
      // A mode outside the range leaves the old one in force; UpdateTransform indexes its table by
      // this value.
      if (in.ok() && mode >= kMmText && mode <= kMmAnisotropic) s.mapMode = mode;
      break;
    }
    case kSaveDc:
      if (saved_.size() < kMaxSavedStates) saved_.push_back(s);
      return true;
    // A negative n counts back from the newest save, a positive one up from the oldest. With three
    // saved, -1 keeps two and restores the third, while 1 keeps none and restores the first. The
    // restored state and those saved after it leave the stack.
    case kRestoreDc: {
      const int n = in.i16();
      const auto depth = static_cast<int>(saved_.size());
      const int keep = n < 0 ? depth + n : n - 1;  // states left on the stack after restoring
      if (!in.ok() || n == 0 || keep < 0 || keep >= depth) return true;
      s = saved_[static_cast<std::size_t>(keep)];
      saved_.resize(static_cast<std::size_t>(keep));
      // Copying the state does not touch the painter, so clip and background are set again; the
      // break then rebuilds the transform from the restored mapping.
      ApplyClip();
      ApplyBackground();
      break;
    }
    case kSetTextJustification: {
      const int count = in.u16(), extra = in.u16();
      if (in.ok()) s.breakCount = count, s.breakExtra = static_cast<qint16>(extra);
      return true;
    }
    case kSetBkColor:
    case kSetTextColor: {
      const QRgb c = ReadColor(in);
      if (!in.ok()) return true;
      (function == kSetBkColor ? s.bkColor : s.textColor) = c;
      ApplyBackground();
      return true;
    }
    case kSetBkMode:
    case kSetRop2:
    case kSetPolyFillMode:
    case kSetStretchBltMode:
    case kSetTextAlign:
    case kSetTextCharExtra: {
      const int v = in.u16();
      if (!in.ok()) return true;
      if (function == kSetBkMode) {
        s.bkMode = v;
        ApplyBackground();
      }
      if (function == kSetRop2) s.rop2 = v;
      if (function == kSetPolyFillMode) s.polyFillMode = v;
      if (function == kSetStretchBltMode) s.stretchMode = v;
      if (function == kSetTextAlign) s.textAlign = v;
      // The field is signed although read as u16: 0xFFFF means -1, which draws the characters
      // closer together.
      if (function == kSetTextCharExtra) s.charExtra = static_cast<qint16>(v);
      return true;
    }
    default:
      return false;
  }
  UpdateTransform();
  return true;
}

// Colours are resolved with the palette in force now and kept as plain values, so a later palette
// change leaves existing pens and brushes alone.
QRgb Player::ReadColor(ByteReader& in) const { return ReadColorRef(in, state_.palette); }

// Records name objects by slot number, so a creation that fails must still use up its slot or
// later numbers would shift. Callers pass an empty Object() for that: the slot then holds a
// monostate and counts as taken, while a slot without a value is free.
void Player::AddObject(Object object) {
  // An object takes the lowest free slot; the table grows when none is free.
  for (auto& slot : objects_) {
    if (!slot) {
      slot = std::move(object);
      return;
    }
  }
  if (objects_.size() < kMaxObjects) objects_.emplace_back(std::move(object));
}

// Null for an index out of range or a freed slot; a placeholder gives a valid pointer to a
// monostate. The pointer holds until the slot is reset or the table grows.
const Object* Player::ObjectAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size() || !objects_[index]) return nullptr;
  return &*objects_[static_cast<std::size_t>(index)];
}

// The state gets copies, so deleting a selected object does not disturb drawing. A region becomes
// the clip, mapped with the transform of this moment, and later mapping changes do not move it.
void Player::SelectObject(int index) {
  const Object* o = ObjectAt(index);
  if (!o) return;
  if (const auto* pen = std::get_if<Pen>(o)) state_.pen = *pen;
  if (const auto* brush = std::get_if<Brush>(o)) state_.brush = *brush;
  if (const auto* font = std::get_if<Font>(o)) state_.font = *font;
  if (const auto* region = std::get_if<Region>(o)) SetClip(MapRegion(region->area));
}

bool Player::ExecuteObjectRecord(quint16 function, ByteReader& in) {
  switch (function) {
    case kCreatePenIndirect: {
      Pen pen;
      pen.style = in.u16();
      // Widening to int before abs() lets -32768 become 32768 without overflow.
      pen.width = std::abs(int{in.i16()});
      in.skip(2);
      pen.color = ReadColor(in);
      AddObject(in.ok() ? Object(pen) : Object());
      return true;
    }
    case kCreateBrushIndirect: {
      Brush brush;
      brush.style = in.u16();
      brush.color = ReadColor(in);
      brush.hatch = in.u16();
      AddObject(in.ok() ? Object(brush) : Object());
      return true;
    }
    case kDibCreatePatternBrush:
    case kCreatePatternBrush: {
      Brush brush;
      brush.style = kBsDibPattern;
      if (function == kDibCreatePatternBrush) {
        in.skip(2);
        const quint16 usage = in.u16();
        const QByteArrayView dib = in.bytes(in.remaining());
        brush.pattern = DecodeDib(dib, usage, state_.palette);
        // Bytes that do not decode as a DIB are tried as a Bitmap16, with the text and background
        // colours in force at creation.
        if (brush.pattern.isNull()) brush.pattern = DecodeBitmap16(dib, state_.textColor, state_.bkColor);
      } else {
        // a Bitmap16 header, 18 reserved bytes, then the bits
        QByteArray bitmap = in.bytes(10).toByteArray();
        // The reserved bytes are dropped so that header and bits lie next to each other for
        // DecodeBitmap16.
        in.skip(18);
        bitmap += in.bytes(in.remaining()).toByteArray();
        brush.pattern = DecodeBitmap16(bitmap, qRgb(0, 0, 0), qRgb(255, 255, 255));
      }
      if (brush.pattern.isNull()) brush.style = kBsNull;  // a bitmap we cannot read paints nothing
      AddObject(brush);
      return true;
    }
    case kCreateFontIndirect: {
      Font font;
      font.height = in.i16();
      font.width = in.i16();
      font.escapement = in.i16();
      in.skip(2);
      font.weight = in.i16();
      font.italic = in.u8();
      font.underline = in.u8();
      font.strikeOut = in.u8();
      font.charset = in.u8();
      in.skip(3);
      font.pitchAndFamily = in.u8();
      if (in.ok()) {
        // The face may be cut short by the end of the record and need not end in a NUL; without
        // one, the bytes read, at most 32, are the name.
        const QByteArrayView face = in.bytes(std::min<qsizetype>(32, in.remaining()));
        const qsizetype end = face.indexOf('\0');
        font.face = (end < 0 ? face : face.first(end)).toByteArray();
      }
      AddObject(in.ok() ? Object(font) : Object());
      return true;
    }
    case kCreatePalette: {
      in.skip(2);
      Palette palette;
      // The loop stops at the data's end whatever the count says: 256 declared entries with 40
      // bytes left give 10 colours.
      for (int n = in.u16(); n > 0 && in.remaining() >= 4; --n) {
        const int r = in.u8(), g = in.u8(), b = in.u8();
        in.skip(1);
        palette.colors.push_back(qRgb(r, g, b));
      }
      AddObject(palette);
      return true;
    }
    case kCreateRegion:
      ReadRegion(in);
      return true;
    case kCreateBrushObsolete:
    case kCreateBitmapIndirect:
    case kCreateBitmap:
      AddObject(Object());  // unsupported, but it takes its slot
      return true;
    case kSelectObject:
    case kSelectPalette:
    case kDeleteObject: {
      const int index = in.u16();
      if (!in.ok()) return true;
      const Object* o = ObjectAt(index);
      if (!o) return true;
      if (function == kSelectObject) SelectObject(index);
      if (function == kSelectPalette && std::holds_alternative<Palette>(*o))
        state_.palette = std::get<Palette>(*o).colors;
      // The freed slot can be taken by the next creation, as files that reuse slot numbers expect.
      if (function == kDeleteObject) objects_[static_cast<std::size_t>(index)].reset();
      return true;
    }
    case kSetPalEntries: {
      const int start = in.u16();
      for (int i = start, n = in.u16(); n > 0 && in.remaining() >= 4; --n, ++i) {
        const int r = in.u8(), g = in.u8(), b = in.u8();
        in.skip(1);
        // Entries past the palette's end are read but dropped, so the palette does not grow here.
        if (static_cast<std::size_t>(i) < state_.palette.size()) state_.palette[i] = qRgb(r, g, b);
      }
      return true;
    }
    case kResizePalette: {
      const int n = in.u16();
      if (in.ok()) state_.palette.resize(static_cast<std::size_t>(n), qRgb(0, 0, 0));
      return true;
    }
    default:
      return false;
  }
}

// Adds one object whatever the outcome. Data that ends after the header keeps the rectangles read
// so far, and the cap bounds the work spent on joining them.
void Player::ReadRegion(ByteReader& in) {
  // Region header: next-in-chain, type, object count, size, scan count, max scan, bounds.
  in.skip(10);
  const int scans = in.i16();
  in.skip(10);
  if (!in.ok()) {
    AddObject(Object());  // not a region; it still takes its slot
    return;
  }
  QRegion area;
  int rects = 0;
  for (int i = 0; i < scans && in.ok() && rects < kMaxRegionRects; ++i) {
    const int count = in.u16(), top = in.i16(), bottom = in.i16();
    // count is the number of x coordinates, two to a span, so 4 means two rectangles sharing one
    // top and bottom.
    for (int j = 0; j + 1 < count && in.ok(); j += 2) {
      const int left = in.i16(), right = in.i16();
      // Right and bottom are exclusive in the file but inclusive in QRect, hence the -1: 10 to 20
      // covers 10 through 19. Empty or reversed spans are left out.
      if (in.ok() && right > left && bottom > top && ++rects <= kMaxRegionRects)
        area += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    // Each scan ends with its count repeated.
    in.skip(2);
  }
  AddObject(Region{area});
}

QRegion Player::MapRegion(const QRegion& logical) const {
  QRegion mapped;
  // Adding 1 turns QRect's inclusive edges back into exclusive ones before mapping; otherwise each
  // rectangle would lose one logical unit.
  for (const QRect& r : logical) mapped += MapRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1).toRect();
  return mapped;
}

}  // namespace platform::wmf
