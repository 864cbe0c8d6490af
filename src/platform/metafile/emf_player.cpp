/*
 * Replays a parsed metafile's records on a QPainter, scaled so that the document's device frame
 * fills the target rectangle. Play feeds the records in file order to Execute, which tries one
 * group of record types after another until a handler accepts the type. State and object records
 * change state_, which later drawing depends on. A change to the mapping must be followed by
 * UpdateTransform, as transform_ is derived from it, and FlushLines must run before the pen of
 * pending lines is replaced.
 */
#include "platform/metafile/emf_player.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/metafile_pixels.h"
#include "platform/metafile/wmf_dib.h"

namespace platform::emf {
namespace {

constexpr std::size_t kMaxSavedStates = 1024;
constexpr quint32 kStockObject = 0x80000000;

// The extent of a window or viewport, which may not be 0.
QPointF Extent(int x, int y) { return QPointF(x == 0 ? 1 : x, y == 0 ? 1 : y); }

QTransform ReadXform(ByteReader& in) {
  // A NaN or infinity becomes 0, so it cannot spread through the matrix products.
  auto f = [&in] {
    const quint32 bits = in.u32();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return std::isfinite(v) ? double{v} : 0.0;
  };
  const double m11 = f(), m12 = f(), m21 = f(), m22 = f(), dx = f(), dy = f();
  return QTransform(m11, m12, m21, m22, dx, dy);
}

}  // namespace

Player::Player(const Document& doc, QPainter& painter, const QRectF& target)
    : doc_(doc),
      painter_(painter),
      target_(target),
      objects_(static_cast<std::size_t>(doc.handleCount())),
      part_(plus::ChoosePart(doc)),
      pixelBudget_(wmf::kPixelBudget) {
  const QRectF frame = doc.deviceFrame();
  // A point is moved to the frame's origin, scaled, then moved to the target: with a frame
  // starting at 100 and 200 wide, and a target starting at 0 and 400 wide, device x 150 becomes
  // 50, then 100.
  deviceToTarget_ = QTransform::fromTranslate(-frame.x(), -frame.y()) *
                    QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height()) *
                    QTransform::fromTranslate(target.x(), target.y());
  QPainterPath targetPath;
  targetPath.addRect(target.toAlignedRect());
  baseClip_ = painter.hasClipping() ? targetPath.intersected(painter.clipPath()) : targetPath;
  state_.font.font.height = -12;
  UpdateTransform();
}

void Player::Play() {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  ApplyClip();
  for (const Record& r : doc_.records()) Execute(r);
  FlushLines();
  painter_.restore();
  painterFont_ = nullptr;
}

void Player::Execute(const Record& r) {
  const QByteArrayView record = doc_.record(r);
  ByteReader in(record);
  in.skip(8);
  // With part_.plus set, comments still run, as ExecuteEmfPlusComment must see them; other records
  // run only while gdiRecords_ is on.
  if (part_.plus && !gdiRecords_ && r.type != kComment) return;
  // Line and move records leave pending lines alone so that a run can go on. Selecting an object
  // does too, since SelectObject flushes by itself when the pen changes.
  if (r.type != kLineTo && r.type != kMoveToEx && r.type != kSelectObject) FlushLines();
  if (ExecuteEmfPlusComment(r.type, record) || ExecuteStateRecord(r.type, in) ||
      ExecuteObjectRecord(r.type, in, record) || ExecuteShapeRecord(r.type, in) ||
      ExecutePathRecord(r.type, in) || ExecuteClipRecord(r.type, in) ||
      ExecuteTextRecord(r.type, in, record) || ExecuteFillRecord(r.type, in))
    return;
  ExecuteBitmapRecord(r.type, in, record);
}

// Works out the window-to-viewport scaling, then applies world, page and target in that order.
// With window extent 1000 and origin 100, viewport extent 500 and origin 20, sx is 0.5 and x 300
// lands on device 300 * 0.5 + (20 - 50) = 120.
void Player::UpdateTransform() {
  const State& s = state_;
  double sx = s.viewportExt.x() / s.windowExt.x(), sy = s.viewportExt.y() / s.windowExt.y();
  static constexpr double kMmPerUnit[] = {0,     0,      0.1,        0.01,
                                          0.254, 0.0254, 25.4 / 1440};  // MM_LOMETRIC..MM_TWIPS
  const QPointF perMm = doc_.pixelsPerMm();
  // These modes ignore the extents: a unit has a fixed length in mm, and y is negated because it
  // counts upwards. In mode 2, at 4 pixels per mm, a unit is 0.4 pixels.
  if (s.mapMode >= 2 && s.mapMode <= 6) {
    sx = perMm.x() * kMmPerUnit[s.mapMode];
    sy = -perMm.y() * kMmPerUnit[s.mapMode];
  } else if (s.mapMode == 1) {
    sx = sy = 1;
  } else if (s.mapMode == 7) {  // MM_ISOTROPIC: the smaller scale on both axes
    // copysign keeps each axis's direction: scales 2 and -3 become 2 and -2.
    const double m = std::min(std::abs(sx), std::abs(sy));
    sx = std::copysign(m, sx);
    sy = std::copysign(m, sy);
  }
  const QTransform page(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx,
                        s.viewportOrg.y() - s.windowOrg.y() * sy);
  transform_ = s.world * page * deviceToTarget_;
}

double Player::ScaleX() const { return std::hypot(transform_.m11(), transform_.m12()); }
double Player::ScaleY() const { return std::hypot(transform_.m21(), transform_.m22()); }
double Player::Scale() const { return std::sqrt(std::abs(transform_.determinant())); }

// Returns true for a type it knows even when the values are unusable, so no other handler tries
// the record. Cases that break go on to UpdateTransform; those that return true have changed
// nothing it reads.
bool Player::ExecuteStateRecord(quint32 type, ByteReader& in) {
  State& s = state_;
  switch (type) {
    case kSetWindowExtEx:
    case kSetWindowOrgEx:
    case kSetViewportExtEx:
    case kSetViewportOrgEx: {
      const int x = in.i32(), y = in.i32();
      if (!in.ok()) return true;
      if (type == kSetWindowExtEx) s.windowExt = Extent(x, y);
      if (type == kSetWindowOrgEx) s.windowOrg = QPointF(x, y);
      if (type == kSetViewportExtEx) s.viewportExt = Extent(x, y);
      if (type == kSetViewportOrgEx) s.viewportOrg = QPointF(x, y);
      break;
    }
    case kScaleViewportExtEx:
    case kScaleWindowExtEx: {
      const int xNum = in.i32(), xDen = in.i32(), yNum = in.i32(), yDen = in.i32();
      // A zero numerator would make an extent 0, and UpdateTransform divides by the window's.
      if (!in.ok() || xDen == 0 || yDen == 0 || xNum == 0 || yNum == 0) return true;
      QPointF& e = type == kScaleWindowExtEx ? s.windowExt : s.viewportExt;
      e = QPointF(e.x() * xNum / xDen, e.y() * yNum / yDen);
      break;
    }
    case kSetMapMode: {
      const quint32 mode = in.u32();
      if (in.ok() && mode >= 1 && mode <= 8) s.mapMode = static_cast<int>(mode);
      break;
    }
    case kSetWorldTransform:
    case kModifyWorldTransform: {
      const QTransform x = ReadXform(in);
      const quint32 mode = type == kSetWorldTransform ? 4 : in.u32();
      if (!in.ok()) return true;
      if (mode == 1) s.world = QTransform();
      if (mode == 2) s.world = x * s.world;  // x applies first
      if (mode == 3) s.world = s.world * x;
      if (mode == 4) s.world = x;
      break;
    }
    case kSaveDc:
      if (saved_.size() < kMaxSavedStates) saved_.push_back(s);
      return true;
    case kRestoreDc: {
      const int n = in.i32();
      const auto depth = static_cast<qint64>(saved_.size());
      // Negative n counts back from the top, positive n from the bottom: with 3 saved states, -1
      // gives keep = 2, the newest, and 1 gives keep = 0, the oldest. The restored state and those
      // above it leave the stack.
      const qint64 keep = n < 0 ? depth + n : qint64{n} - 1;  // states left on the stack after restoring
      if (!in.ok() || n == 0 || keep < 0 || keep >= depth) return true;
      s = saved_[static_cast<std::size_t>(keep)];
      saved_.resize(static_cast<std::size_t>(keep));
      ApplyClip();
      break;
    }
    case kSetTextColor:
    case kSetBkColor: {
      const QRgb c = ReadColor(in);
      if (in.ok()) (type == kSetBkColor ? s.bkColor : s.textColor) = c;
      return true;
    }
    case kSetBkMode:
    case kSetPolyFillMode:
    case kSetRop2:
    case kSetStretchBltMode:
    case kSetTextAlign:
    case kSetArcDirection:
    case kSetMiterLimit: {
      const quint32 v = in.u32();
      if (!in.ok()) return true;
      if (type == kSetBkMode) s.bkMode = static_cast<int>(v);
      if (type == kSetPolyFillMode) s.polyFillMode = static_cast<int>(v);
      if (type == kSetRop2) s.rop2 = static_cast<int>(v);
      if (type == kSetStretchBltMode) s.stretchMode = static_cast<int>(v);
      if (type == kSetTextAlign) s.textAlign = static_cast<int>(v);
      if (type == kSetArcDirection) s.clockwise = v == 2;
      if (type == kSetMiterLimit) s.miterLimit = std::clamp<double>(v, 1, 100);
      return true;
    }
    case kSetTextJustification: {
      const int extra = in.i32(), count = in.i32();
      if (in.ok()) s.breakExtra = extra, s.breakCount = count;
      return true;
    }
    default:
      return false;
  }
  UpdateTransform();
  return true;
}

QRgb Player::ReadColor(ByteReader& in) const { return wmf::ReadColorRef(in, state_.palette); }

void Player::SetObject(quint32 index, Object object) {
  // Index 0 is the metafile itself; the header says how many there are, but
  // writers undercount: the table grows up to the format's limit.
  if (index == 0 || index >= 65535) return;
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = std::move(object);
}

// Null for an index past the table or an empty slot. The pointer leads into objects_, which
// SetObject may resize, so use it at once.
const Object* Player::ObjectAt(quint32 index) const {
  if (index >= objects_.size() || !objects_[index]) return nullptr;
  return &*objects_[index];
}

// Copies the object into state_, so it stays selected when its slot is later refilled, and kSaveDc
// saves it along. An index with no object leaves the selection as it was.
void Player::SelectObject(quint32 index) {
  State& s = state_;
  if (index & kStockObject) {
    switch (index & ~kStockObject) {
      case 0:  // WHITE_BRUSH .. NULL_BRUSH
      case 1:
      case 2:
      case 3:
      case 4: {
        static constexpr int kGray[] = {255, 192, 128, 64, 0};
        const int g = kGray[index & ~kStockObject];
        s.brush = Brush{wmf::kBsSolid, qRgb(g, g, g), 0, {}};
        break;
      }
      case 5:
        s.brush = Brush{wmf::kBsNull, 0, 0, {}};
        break;
      case 6:  // WHITE_PEN, BLACK_PEN, NULL_PEN
      case 7:
      case 8:
        FlushLines();
        s.pen = Pen{};
        s.pen.style = index == (kStockObject | 8) ? wmf::kPsNull : 0;
        s.pen.color = index == (kStockObject | 6) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        break;
      case 10:  // the fixed and system fonts
      case 11:
      case 12:
      case 13:
      case 14:
      case 16:
      case 17:
        s.font = Font{};
        s.font.font.height = -12;
        break;
      default:
        break;
    }
    return;
  }
  const Object* o = ObjectAt(index);
  if (!o) return;
  if (const auto* pen = std::get_if<Pen>(o)) {
    // Choosing an equal pen again keeps the pending lines together; a different one must wait
    // until they are drawn with the old pen.
    if (*pen != s.pen) FlushLines();
    s.pen = *pen;
  }
  if (const auto* brush = std::get_if<Brush>(o)) s.brush = *brush;
  if (const auto* font = std::get_if<Font>(o)) s.font = *font;
}

}  // namespace platform::emf
