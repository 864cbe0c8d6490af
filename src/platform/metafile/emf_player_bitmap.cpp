/*
 * Turns the bitmap records of an enhanced metafile into painter calls. ExecuteBitmapRecord reads
 * the fields in their stored order, ReadDib brings bitmap header and bits together and decodes
 * them, and small helpers make keyed or masked pixels transparent. DrawImage then clips, mirrors
 * and paints the result through transform_, while kPlgBlt paints its parallelogram itself and a
 * BitBlt-like record without a bitmap becomes a PatBlt fill. Palette, stretch mode and brush come
 * from state_, so the records that set them must have run before.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_paint.h"
#include "platform/metafile/wmf_dib.h"

// BitBlt, StretchBlt, MaskBlt, PlgBlt, SetDIBitsToDevice, StretchDIBits,
// AlphaBlend and TransparentBlt.

namespace platform::emf {
namespace {

// The value of a blend function's top byte that says the source pixels carry their own alpha.
constexpr quint8 kAcSrcAlpha = 1;

// A 32-bit DIB's pixels with their alpha, premultiplied as AlphaBlend takes them.
QImage DecodeAlphaDib(QByteArrayView dib) {
  ByteReader in(dib);
  const quint32 headerSize = in.u32();
  const qint64 width = in.i32(), height = in.i32();
  in.skip(2);
  const int bits = in.u16();
  const quint32 compression = in.u32();
  const qint64 rows = std::abs(height);
  // A null image here is no final failure: ReadDib then tries the general decoder. Capping both
  // sides at 65535 keeps the byte count, at most about 17 billion, well inside 64 bits.
  if (!in.ok() || headerSize < 40 || bits != 32 || (compression != 0 && compression != 3) || width <= 0 ||
      rows <= 0 || width > 65535 || rows > 65535 || width * rows * 4 > wmf::kMaxDecodedBytes)
    return {};
  // With a 40-byte header, compression 3 puts three 4-byte colour masks between header and pixels;
  // longer headers hold the masks inside themselves.
  const qsizetype start = headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
  // A header size beyond the end of the data makes the difference negative, so it fails this test
  // too.
  if (dib.size() - start < width * rows * 4) return {};
  QImage image(static_cast<int>(width), static_cast<int>(rows), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  for (qint64 y = 0; y < rows; ++y) {
    // A positive height means the bottom row is stored first: with 3 rows, output row 0 reads
    // stored row 2.
    const qint64 row = height > 0 ? rows - 1 - y : y;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    const auto* src = reinterpret_cast<const uchar*>(dib.data() + start + row * width * 4);
    for (qint64 x = 0; x < width; ++x, src += 4) {
      const int a = src[3];
      // Bytes are stored blue, green, red, alpha. A premultiplied colour may not exceed its alpha,
      // so each channel is capped: 200 with alpha 128 becomes 128.
      out[x] = qRgba(std::min<int>(src[2], a), std::min<int>(src[1], a), std::min<int>(src[0], a), a);
    }
  }
  return image;
}

// Pixels of `key` become transparent.
QImage WithTransparent(const QImage& image, QRgb key) {
  // The format is not premultiplied, so the colour bits can be compared with the key directly;
  // alpha is left out of the comparison.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = 0;
  }
  return out;
}

// Where a monochrome mask's bit is 0 the source is not drawn.
QImage Masked(const QImage& image, const QImage& mask, QPoint at) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // `at` is the mask's origin minus the source's: with the source at x 10 and the mask at 2 it
      // is -8, and image pixel 10 looks up mask pixel 2. Pixels that fall outside the mask stay as
      // they are.
      const QPoint m(x + at.x(), y + at.y());
      if (mask.valid(m) && qGray(mask.pixel(m)) < 128) row[x] = 0;
    }
  }
  return out;
}

}  // namespace

// Returns a null image when a range lies outside the record or the DIB cannot be decoded.
// `bottomUp` may be null, and is left unset when the ranges fail.
QImage Player::ReadDib(QByteArrayView record, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits,
                       quint32 usage, bool alpha, bool* bottomUp) const {
  const auto size = static_cast<quint64>(record.size());
  // The sums are made in 64 bits, since a 32-bit offset plus length could wrap round and pass the
  // test.
  if (cbBmi < 12 || quint64{offBmi} + cbBmi > size || quint64{offBits} + cbBits > size) return {};
  QByteArray joined;
  QByteArrayView dib;
  // Header and bits that already adjoin are decoded in place. Otherwise they are copied together
  // into `joined`, which has to live as long as `dib`, a view of it.
  if (offBits == offBmi + cbBmi) {
    dib = record.sliced(offBmi, qsizetype{cbBmi} + cbBits);
  } else {
    joined = record.sliced(offBmi, cbBmi).toByteArray() + record.sliced(offBits, cbBits).toByteArray();
    dib = joined;
  }
  if (bottomUp) *bottomUp = wmf::DibIsBottomUp(dib);
  if (alpha) {
    QImage image = DecodeAlphaDib(dib);
    if (!image.isNull()) return image;
  }
  return wmf::DecodeDib(dib, static_cast<quint16>(usage), state_.palette);
}

// Returns false only for a type not handled here or while a path is open. A damaged record, or one
// that draws nothing, still counts as handled.
bool Player::ExecuteBitmapRecord(quint32 type, ByteReader& in, QByteArrayView record) {
  if (path_) return false;
  in.skip(16);  // bounds
  switch (type) {
    case kBitBlt:
    case kStretchBlt:
    case kMaskBlt:
    case kAlphaBlend:
    case kTransparentBlt: {
      const int dx = in.i32(), dy = in.i32(), dw = in.i32(), dh = in.i32();
      // The four bytes that hold the raster operation in the other records hold the blend function
      // or the transparent colour in these two, so one value is read either way and the fields
      // after it stay aligned.
      const quint32 rop = type == kAlphaBlend || type == kTransparentBlt ? wmf::kSrcCopy : in.u32();
      const quint32 extra = type == kAlphaBlend || type == kTransparentBlt ? in.u32() : 0;
      const int sx = in.i32(), sy = in.i32();
      const QTransform xformSrc = [&in] {
        std::array<double, 6> m{};
        for (double& v : m) {
          const float f = std::bit_cast<float>(in.u32());
          v = std::isfinite(f) ? f : 0;
        }
        return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
      }();
      in.skip(4);  // the source's background colour
      const quint32 usage = in.u32(), offBmi = in.u32(), cbBmi = in.u32(), offBits = in.u32(),
                    cbBits = in.u32();
      // BitBlt and MaskBlt store no source size: it equals the destination's. For MaskBlt the next
      // fields are the mask's, read further down.
      int sw = dw, sh = dh;
      if (type == kStretchBlt || type == kAlphaBlend || type == kTransparentBlt) sw = in.i32(), sh = in.i32();
      if (!in.ok()) return true;
      const QRectF dest(dx, dy, dw, dh);
      // With no source bitmap the operation can involve only the brush and the destination.
      if (cbBmi == 0 || cbBits == 0) {
        PatBlt(dest, rop);
        return true;
      }
      const bool alpha = type == kAlphaBlend && ((extra >> 24) & 0xFF) == kAcSrcAlpha;
      QImage image = ReadDib(record, offBmi, cbBmi, offBits, cbBits, usage, alpha, nullptr);
      if (image.isNull()) return true;
      double opacity = 1;
      // Bits 16 to 23 are the opacity of the whole image: 128 gives about 0.5. It applies on top
      // of alpha in the pixels.
      if (type == kAlphaBlend) opacity = ((extra >> 16) & 0xFF) / 255.0;
      if (type == kTransparentBlt)
        image = WithTransparent(image, qRgb(extra & 0xFF, (extra >> 8) & 0xFF, (extra >> 16) & 0xFF));
      if (type == kMaskBlt) {
        const int mx = in.i32(), my = in.i32();
        const quint32 maskUsage = in.u32(), offMask = in.u32(), cbMask = in.u32(), offMaskBits = in.u32(),
                      cbMaskBits = in.u32();
        const QImage mask =
            in.ok() ? ReadDib(record, offMask, cbMask, offMaskBits, cbMaskBits, maskUsage, false, nullptr)
                    : QImage();
        // A mask that cannot be read leaves the image whole. The offset lines up the two origins,
        // as Masked looks pixels up by image position.
        if (!mask.isNull()) image = Masked(image, mask, QPoint(mx - sx, my - sy));
      }
      const QRectF source = xformSrc.isInvertible() && !xformSrc.isIdentity()
                                ? xformSrc.mapRect(QRectF(sx, sy, sw, sh))
                                : QRectF(sx, sy, sw, sh);
      // For MaskBlt the masked-out pixels are already transparent, so a plain copy keeps the
      // destination there; its own raster operation is used only in the case without a bitmap.
      DrawImage(image, source, dest, type == kMaskBlt ? wmf::kSrcCopy : rop, opacity);
      return true;
    }
    case kPlgBlt: {
      std::array<QPointF, 3> corner;  // the destination's upper left, upper right and lower left
      for (QPointF& p : corner) {
        // x is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated, and the two reads could swap.
        const int x = in.i32();
        p = QPointF(x, in.i32());
      }
      const int sx = in.i32(), sy = in.i32(), sw = in.i32(), sh = in.i32();
      in.skip(24 + 4);  // the source transform, the background colour
      const quint32 usage = in.u32(), offBmi = in.u32(), cbBmi = in.u32(), offBits = in.u32(),
                    cbBits = in.u32();
      const int mx = in.i32(), my = in.i32();
      const quint32 maskUsage = in.u32(), offMask = in.u32(), cbMask = in.u32(), offMaskBits = in.u32(),
                    cbMaskBits = in.u32();
      if (!in.ok() || sw == 0 || sh == 0) return true;
      QImage image = ReadDib(record, offBmi, cbBmi, offBits, cbBits, usage, false, nullptr);
      // Only the part inside the bitmap is drawn. A null image has an empty rectangle, so it ends
      // here as well.
      const QRect source = QRect(sx, sy, sw, sh).normalized() & image.rect();
      if (image.isNull() || source.isEmpty()) return true;
      const QImage mask =
          ReadDib(record, offMask, cbMask, offMaskBits, cbMaskBits, maskUsage, false, nullptr);
      if (!mask.isNull()) image = Masked(image, mask, QPoint(mx - sx, my - sy));
      // the source rectangle onto the parallelogram, in logical units
      const QPointF u = corner[1] - corner[0], v = corner[2] - corner[0];
      // Takes an offset from (sx, sy) in source pixels to logical units. With sw 10 and the upper
      // corners at x 100 and 300 on one level, a pixel is 20 units wide and offset 5 lands at 200.
      // The test for zero sizes above protects the divisions.
      const QTransform onto(u.x() / sw, u.y() / sw, v.x() / sh, v.y() / sh, corner[0].x(), corner[0].y());
      painter_.save();
      painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.stretchMode == 4);
      painter_.setWorldTransform(onto * transform_, true);
      // The target is the clipped part's offset from (sx, sy), so a part cut off at the bitmap's
      // edge does not stretch the rest.
      painter_.drawImage(QRectF(source.topLeft() - QPoint(sx, sy), source.size()), image, source);
      painter_.restore();
      return true;
    }
    case kSetDiBitsToDevice:
    case kStretchDiBits: {
      const int dx = in.i32(), dy = in.i32(), sx = in.i32(), sy = in.i32(), sw = in.i32(), sh = in.i32();
      const quint32 offBmi = in.u32(), cbBmi = in.u32(), offBits = in.u32(), cbBits = in.u32(),
                    usage = in.u32();
      quint32 rop = wmf::kSrcCopy;
      // SetDIBitsToDevice stores neither a destination size nor a raster operation: it copies at
      // the source's size.
      int dw = sw, dh = sh;
      if (type == kStretchDiBits) {
        rop = in.u32();
        dw = in.i32();
        dh = in.i32();
      }
      if (!in.ok()) return true;
      bool bottomUp = false;
      const QImage image = ReadDib(record, offBmi, cbBmi, offBits, cbBits, usage, false, &bottomUp);
      if (image.isNull()) return true;
      // Source rectangles of bottom-up bitmaps count rows from the bottom.
      QRectF source(sx, sy, sw, sh);
      // The decoded image has its top row first, so the rectangle is turned over: in an image 100
      // high, top 10 and height 20 become top 70.
      if (bottomUp) source.moveTop(image.height() - source.top() - source.height());
      DrawImage(image, source, QRectF(dx, dy, dw, dh), rop);
      return true;
    }
    default:
      return false;
  }
}

void Player::DrawImage(const QImage& image, QRectF source, QRectF dest, quint32 rop, double opacity) {
  if (rop == wmf::kDstCopy || source.width() == 0 || source.height() == 0 || opacity <= 0) return;
  // Negative source extents mirror too.
  if (source.width() < 0)
    source = QRectF(source.right(), source.top(), -source.width(), source.height()),
    dest = QRectF(dest.right(), dest.top(), -dest.width(), dest.height());
  // Both rectangles turn together, so the same edges still meet: source top 10, height -4 becomes
  // top 6, height 4, and destination top 100, height 40 becomes top 140, height -40.
  if (source.height() < 0)
    source = QRectF(source.left(), source.bottom(), source.width(), -source.height()),
    dest = QRectF(dest.left(), dest.bottom(), dest.width(), -dest.height());
  // Rounds outwards to whole pixels, as a source transform can leave fractions.
  const QRect clipped = source.toAlignedRect() & image.rect();
  if (clipped.isEmpty()) return;
  // The destination shrinks with the source where the source reached outside the bitmap.
  const double fx = dest.width() / source.width(), fy = dest.height() / source.height();
  // For example, a source from x -10, 20 wide, onto a destination from 0, 40 wide, has factor 2;
  // its visible half starts at pixel 0 and so lands at 20.
  const QPointF a(dest.x() + (clipped.left() - source.left()) * fx,
                  dest.y() + (clipped.top() - source.top()) * fy);
  // QRect's right and bottom name the last pixel inside, hence the 1 added to reach the outer
  // edge.
  const QPointF b(dest.x() + (clipped.right() + 1 - source.left()) * fx,
                  dest.y() + (clipped.bottom() + 1 - source.top()) * fy);
  QImage part = clipped == image.rect() ? image : image.copy(clipped);
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.stretchMode == 4);
  painter_.setCompositionMode(wmf::SourceRopMode(rop));
  painter_.setOpacity(opacity);
  if (transform_.type() <= QTransform::TxScale) {
    // Mirrored in the pixels, not through a negative scale: Qt 6.4's scaled
    // blits write outside the device for tiny mirrored destinations.
    const QPointF ma = Map(a), mb = Map(b);
    const bool flipX = mb.x() < ma.x(), flipY = mb.y() < ma.y();
    if (flipX || flipY) part = part.mirrored(flipX, flipY);
    painter_.drawImage(QRectF(ma, mb).normalized(), part);
  } else {
    // Under rotation or shear only the destination's own negative extents are mirrored in the
    // pixels; the painter's transform does the rest.
    const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
    if (flipX || flipY) part = part.mirrored(flipX, flipY);
    painter_.setWorldTransform(transform_, true);
    painter_.drawImage(QRectF(a, b).normalized(), part);
  }
  painter_.restore();
}

void Player::PatBlt(const QRectF& dest, quint32 rop) {
  QPainterPath rect;
  rect.addRect(dest.normalized());
  // Mapped as a path, not a rectangle, so that a rotated or sheared area keeps its shape.
  const QPainterPath area = transform_.map(rect);
  switch (rop) {
    case wmf::kBlackness:
    case wmf::kWhiteness:
      painter_.fillPath(area, rop == wmf::kBlackness ? Qt::black : Qt::white);
      return;
    case wmf::kDstCopy:
      return;
    case wmf::kDstInvert:
    case wmf::kPatInvert:
      painter_.setCompositionMode(rop == wmf::kDstInvert ? QPainter::RasterOp_NotDestination
                                                         : QPainter::RasterOp_SourceXorDestination);
      painter_.fillPath(area, rop == wmf::kDstInvert ? QBrush(Qt::black) : wmf::GdiBrush(state_.brush));
      // The painter was not saved here, so the composition mode has to be put back or later
      // drawing would go on inverting.
      EndRop2();
      return;
    default:
      // The brush origin is kept in device units and must be brought into the painter's
      // coordinates for patterns to line up.
      painter_.setBrushOrigin(deviceToTarget_.map(state_.brushOrg));
      painter_.fillPath(area, wmf::GdiBrush(state_.brush));
      return;
  }
}

}  // namespace platform::emf
