#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"

// The EMF+ records: objects, transforms, clipping, shapes, images and text.

namespace platform::emf {
namespace {

using namespace plus;

constexpr quint32 kEmfPlusSignature = 0x2B464D45;  // "EMF+"
constexpr quint16 kDualFlag = 1;
constexpr quint16 kColorFlag = 0x8000, kCompressedFlag = 0x4000, kAppendFlag = 0x2000, kClosedFlag = 0x2000;
constexpr quint16 kContinuedFlag = 0x8000;
constexpr quint32 kMaxPoints = 1 << 20;
constexpr qsizetype kMaxObjectBytes = 64 << 20;
constexpr double kMaxTextStretch = 8;
// GDI+'s clip combine modes as the region modes of GDI: replace, intersect,
// union, xor, exclude.
constexpr int kCombine[] = {5, 1, 2, 3, 4};

std::vector<QPointF> ReadPoints(ByteReader& in, quint32 count, bool compressed) {
  std::vector<QPointF> points;
  if (count > kMaxPoints || count > static_cast<quint64>(in.remaining()) / (compressed ? 4 : 8))
    return points;
  for (quint32 i = 0; i < count; ++i) points.push_back(ReadPoint(in, compressed));
  return points;
}

}  // namespace

bool Player::ExecuteEmfPlusComment(quint32 type, ByteReader& in) {
  if (type != kComment) return false;
  const quint32 size = in.u32();
  if (in.u32() != kEmfPlusSignature || size < 4) return true;
  const QByteArrayView data = in.bytes(std::min<qsizetype>(size - 4, in.remaining()));
  ByteReader records(data);
  while (records.remaining() >= 12) {
    const quint16 t = records.u16(), flags = records.u16();
    const quint32 recordSize = records.u32(), dataSize = records.u32();
    if (recordSize < 12 || dataSize > recordSize - 12 || recordSize - 12 > records.remaining()) return true;
    const QByteArrayView body = records.bytes(recordSize - 12);
    if (t == plus::kHeader && !plusOnly_) {
      ByteReader h(body);
      h.skip(4);  // version
      const quint32 plusFlags = h.u32(), dpi = h.u32();
      plusOnly_ = !(plusFlags & kDualFlag) && h.ok();
      if (dpi > 0 && dpi < 10000) plusDpi_ = dpi;
      continue;
    }
    if (plusOnly_.value_or(false)) ExecutePlusRecord(t, flags, body.first(dataSize));
  }
  return true;
}

QTransform Player::PlusTransform() const {
  const double k = UnitScale(plus_.pageUnit, plusDpi_) * plus_.pageScale;
  return plus_.world * QTransform::fromScale(k, k) * deviceToTarget_;
}

void Player::DefinePlusObject(quint16 flags, QByteArrayView data) {
  const int id = flags & 0x3F, kind = (flags >> 8) & 0x7F;
  if (flags & kContinuedFlag) {
    // each part begins with the whole object's size
    if (data.size() < 4 || plusPending_.size() + data.size() > kMaxObjectBytes) return;
    plusPending_ += data.sliced(4).toByteArray();
    return;
  }
  QByteArray whole = plusPending_ + data.toByteArray();
  plusPending_.clear();
  plusObjects_[static_cast<std::size_t>(id)] = ReadObject(kind, whole);
}

void Player::ExecutePlusRecord(quint16 type, quint16 flags, QByteArrayView data) {
  ByteReader in(data);
  if (type == plus::kObject) {
    DefinePlusObject(flags, data);
    return;
  }
  if (type != plus::kObject && !plusPending_.isEmpty() && !(flags & kContinuedFlag)) plusPending_.clear();
  if (ExecutePlusTransformRecord(type, flags, in)) return;
  if (type == plus::kDrawString || type == plus::kDrawDriverString) {
    ExecutePlusTextRecord(type, flags, in);
    return;
  }
  ExecutePlusDrawRecord(type, flags, in);
}

bool Player::ExecutePlusTransformRecord(quint16 type, quint16 flags, ByteReader& in) {
  auto combine = [&](const QTransform& m) {
    plus_.world = flags & kAppendFlag ? plus_.world * m : m * plus_.world;
  };
  switch (type) {
    case plus::kSave:
    case plus::kBeginContainerNoParams: {
      const quint32 index = in.u32();
      plus_.clip = state_.clip;
      if (in.ok() && plusSaved_.size() < 4096) plusSaved_[index] = plus_;
      return true;
    }
    case plus::kRestore:
    case plus::kEndContainer: {
      const auto it = plusSaved_.find(in.u32());
      if (!in.ok() || it == plusSaved_.end()) return true;
      plus_ = it->second;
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
      plus_.pageScale = scale > 0 ? scale : 1;
      return true;
    }
    case plus::kResetClip:
      SetClip(std::nullopt);
      return true;
    case plus::kSetClipRect:
    case plus::kSetClipPath: {
      const int mode = (flags >> 8) & 0xF;
      if (mode > 4) return true;
      QPainterPath area;
      if (type == plus::kSetClipRect) {
        area.addRect(ReadRect(in, false));
        if (!in.ok()) return true;
      } else if (const auto* path = std::get_if<QPainterPath>(&plusObjects_[flags & 0x3F])) {
        area = *path;
      }
      CombineClip(PlusTransform().map(area), kCombine[mode]);
      return true;
    }
    default:
      return false;
  }
}

QBrush Player::PlusBrush(quint32 id, bool isColor) const {
  if (isColor) return QBrush(Argb(id));
  const auto* brush = id < 64 ? std::get_if<QBrush>(&plusObjects_[id]) : nullptr;
  return brush ? *brush : QBrush(Qt::NoBrush);
}

void Player::PlusFill(const QPainterPath& world, const QBrush& brush) {
  if (brush.style() == Qt::NoBrush) return;
  QBrush b = brush;
  if (b.gradient()) b.setTransform(PlusTransform());
  painter_.fillPath(Bounded(PlusTransform().map(world)), b);
}

void Player::PlusStroke(const QPainterPath& world, int penId) {
  const auto* p = std::get_if<plus::Pen>(&plusObjects_[static_cast<std::size_t>(penId & 0x3F)]);
  if (!p) return;
  QPen pen = p->pen;
  const QTransform t = PlusTransform();
  const double width = p->unit == 0 || p->unit == 1 ? p->width * std::sqrt(std::abs(t.determinant()))
                                                    : p->width * UnitScale(p->unit, plusDpi_) *
                                                          std::sqrt(std::abs(deviceToTarget_.determinant()));
  pen.setWidthF(width < 1 ? 0 : std::min(width, wmf::kMaxPenWidth));
  painter_.strokePath(Bounded(t.map(world)), pen);
}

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
        place = QTransform(b.x() - a.x(), b.y() - a.y(), c.x() - a.x(), c.y() - a.y(), a.x(), a.y());
      }
      const auto* image = std::get_if<QImage>(&plusObjects_[static_cast<std::size_t>(objectId)]);
      if (!in.ok() || !image || image->isNull() || source.isEmpty()) return;
      painter_.save();
      painter_.setRenderHint(QPainter::SmoothPixmapTransform);
      painter_.setWorldTransform(place * PlusTransform(), true);
      painter_.drawImage(QRectF(0, 0, 1, 1), *image, source);
      painter_.restore();
      return;
    }
    default:
      return;
  }
}

QFont Player::PlusFont(int fontId, double* scale) const {
  const auto* f = std::get_if<plus::Font>(&plusObjects_[static_cast<std::size_t>(fontId & 0x3F)]);
  if (!f) return {};
  const QTransform t = PlusTransform();
  *scale = std::sqrt(std::abs(t.determinant()));
  const double em = f->unit == 0 || f->unit == 1 ? f->emSize * *scale
                                                 : f->emSize * UnitScale(f->unit, plusDpi_) *
                                                       std::sqrt(std::abs(deviceToTarget_.determinant()));
  QFont font(wmf::ResolveFamily(f->family, 1, 0));
  font.setPixelSize(std::clamp(qRound(em), 1, static_cast<int>(wmf::kMaxTextPixels)));
  font.setBold(f->style & 1);
  font.setItalic(f->style & 2);
  font.setUnderline(f->style & 4);
  font.setStrikeOut(f->style & 8);
  return font;
}

void Player::ExecutePlusTextRecord(quint16 type, quint16 flags, ByteReader& in) {
  const quint32 brushId = in.u32();
  double scale = 1;
  const QFont font = PlusFont(flags, &scale);
  if (font.family().isEmpty() || scale <= 0) return;
  const QBrush brush = PlusBrush(brushId, flags & kColorFlag);
  // Glyphs are drawn through the transform, at its scale and shear: one
  // stretched far along an axis would have FreeType render a glyph of many
  // thousand pixels, which Qt 6.4 does not survive.
  const QTransform t = QTransform::fromScale(1 / scale, 1 / scale) * PlusTransform();
  const double stretch =
      std::max({std::abs(t.m11()), std::abs(t.m12()), std::abs(t.m21()), std::abs(t.m22())});
  if (!std::isfinite(stretch) || stretch > kMaxTextStretch ||
      font.pixelSize() * stretch > wmf::kMaxTextPixels)
    return;
  painter_.save();
  painter_.setWorldTransform(t, true);
  painter_.setFont(font);
  painter_.setPen(QPen(brush, 0));
  if (type == plus::kDrawString) {
    in.skip(4);  // string format
    const quint32 length = std::min<quint32>(in.u32(), 1 << 16);
    const QRectF box = ReadRect(in, false);
    const QByteArrayView text = in.bytes(qsizetype{length} * 2);
    if (in.ok()) {
      const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), length);
      const QRectF r(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
      if (r.width() > 0)
        painter_.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
      else
        painter_.drawText(QPointF(r.x(), r.y() + QFontMetricsF(font).ascent()), s);
    }
  } else {
    // Glyph indices of the font, unless the options say they are characters.
    const quint32 options = in.u32();
    in.skip(4);  // matrix present
    const quint32 count = std::min<quint32>(in.u32(), 1 << 16);
    const QByteArrayView glyphs = in.bytes(qsizetype{count} * 2);
    const std::vector<QPointF> positions = ReadPoints(in, count, false);
    if (in.ok() && options & 1 && positions.size() == count) {
      for (quint32 i = 0; i < count; ++i) {
        const QChar c(static_cast<char16_t>(static_cast<quint8>(glyphs[2 * i]) |
                                            static_cast<quint8>(glyphs[2 * i + 1]) << 8));
        painter_.drawText(positions[i] * scale, QString(c));
      }
    }
  }
  painter_.restore();
}

}  // namespace platform::emf
