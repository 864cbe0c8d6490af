#include <algorithm>
#include <cmath>

#include "platform/metafile/wmf_dib.h"
#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_records.h"

// The bitmap records: StretchDIBits, SetDIBitsToDevice, DibBitBlt, DibStretchBlt,
// the old BitBlt and StretchBlt, and PatBlt.

namespace platform::wmf {
namespace {

// Operations are compared as whole 32-bit codes. A code without a case of its own is drawn as a
// plain copy by DrawImage and as a brush fill by PatBlt.
enum : quint32 {
  kSrcCopy = 0x00CC0020,
  kSrcPaint = 0x00EE0086,
  kSrcAnd = 0x008800C6,
  kSrcInvert = 0x00660046,
  kSrcErase = 0x00440328,
  kNotSrcCopy = 0x00330008,
  kNotSrcErase = 0x001100A6,
  kMergePaint = 0x00BB0226,
  kDstAndNotSrc = 0x00220326,
  kPatInvert = 0x005A0049,
  kDstInvert = 0x00550009,
  kBlackness = 0x00000042,
  kWhiteness = 0x00FF0062,
  kDstCopy = 0x00AA0029,
};

QPainter::CompositionMode SourceRopMode(quint32 rop) {
  using M = QPainter::CompositionMode;
  switch (rop) {
    case kSrcPaint:
      return M::RasterOp_SourceOrDestination;
    case kSrcAnd:
      return M::RasterOp_SourceAndDestination;
    case kSrcInvert:
      return M::RasterOp_SourceXorDestination;
    case kSrcErase:
      return M::RasterOp_SourceAndNotDestination;
    case kNotSrcCopy:
      return M::RasterOp_NotSource;
    case kNotSrcErase:
      return M::RasterOp_NotSourceAndNotDestination;
    case kMergePaint:
      return M::RasterOp_NotSourceOrDestination;
    case kDstAndNotSrc:
      return M::RasterOp_NotSourceAndDestination;
    default:
      return M::CompositionMode_SourceOver;
  }
}

bool DibIsBottomUp(QByteArrayView dib) {
  ByteReader in(dib);
  const quint32 size = in.u32();
  // The 12-byte core header has an unsigned height, so its rows run bottom-up. In the longer
  // headers the sign of the height decides, and it follows the four bytes of width.
  if (size == 12) return true;
  in.skip(4);
  return in.i32() > 0;
}

// The parameters of the blit records in file order, after the raster operation.
struct Blit {
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  QRect dest;
};

}  // namespace

bool Player::ExecuteBitmapRecord(quint16 function, ByteReader& in, qsizetype paramSize) {
  // Blit records without a bitmap are exactly their usual size (the high byte).
  const bool noBitmap = paramSize == (function >> 8) * 2;
  switch (function) {
    case kStretchDib:
    case kSetDibToDev: {
      Blit b;
      quint32 rop = kSrcCopy;
      int usage = 0;
      if (function == kStretchDib) {
        rop = in.u32();
        usage = in.u16();
        b.srcH = in.i16(), b.srcW = in.i16(), b.srcY = in.i16(), b.srcX = in.i16();
        const int dh = in.i16(), dw = in.i16(), dy = in.i16(), dx = in.i16();
        b.dest = QRect(dx, dy, dw, dh);
      } else {
        usage = in.u16();
        in.skip(4);  // scan count and start scan
        b.srcY = in.i16(), b.srcX = in.i16(), b.srcH = in.i16(), b.srcW = in.i16();
        const int dy = in.i16(), dx = in.i16();
        b.dest = QRect(dx, dy, b.srcW, b.srcH);
      }
      const QByteArrayView dib = in.bytes(in.remaining());
      if (!in.ok()) return true;
      const QImage image = DecodeDib(dib, static_cast<quint16>(usage), state_.palette);
      if (!image.isNull())
        DrawImage(image, QRect(b.srcX, b.srcY, b.srcW, b.srcH), DibIsBottomUp(dib), b.dest, rop,
                  function == kStretchDib);
      return true;
    }
    case kDibBitBlt:
    case kBitBlt:
    case kDibStretchBlt:
    case kStretchBlt: {
      const bool stretch = function == kDibStretchBlt || function == kStretchBlt;
      const quint32 rop = in.u32();
      Blit b;
      if (stretch) b.srcH = in.i16(), b.srcW = in.i16();
      b.srcY = in.i16(), b.srcX = in.i16();
      if (noBitmap) in.skip(2);
      const int dh = in.i16(), dw = in.i16(), dy = in.i16(), dx = in.i16();
      if (!stretch) b.srcW = dw, b.srcH = dh;
      b.dest = QRect(dx, dy, dw, dh);
      if (!in.ok()) return true;
      if (noBitmap) {
        PatBlt(b.dest, rop);
        return true;
      }
      const QByteArrayView bits = in.bytes(in.remaining());
      const bool dib = function == kDibBitBlt || function == kDibStretchBlt;
      const QImage image =
          dib ? DecodeDib(bits, 0, state_.palette) : DecodeBitmap16(bits, state_.textColor, state_.bkColor);
      // The blits copy from a bitmap selected into a device context, whose
      // y runs down from the top of the image as shown, however its rows
      // are stored: an icon's AND and XOR halves are found that way.
      if (!image.isNull())
        DrawImage(image, QRect(b.srcX, b.srcY, b.srcW, b.srcH), false, b.dest, rop, stretch);
      return true;
    }
    case kPatBlt: {
      const quint32 rop = in.u32();
      const int h = in.i16(), w = in.i16(), y = in.i16(), x = in.i16();
      if (in.ok()) PatBlt(QRect(x, y, w, h), rop);
      return true;
    }
    default:
      return false;
  }
}

void Player::DrawImage(const QImage& image, QRect source, bool bottomUp, QRect dest, quint32 rop,
                       bool stretch) {
  if (rop == kDstCopy || source.width() <= 0 || source.height() <= 0) return;
  // Source rectangles of bottom-up bitmaps count rows from the bottom.
  if (bottomUp) source.moveTop(image.height() - source.top() - source.height());
  const QRect clipped = source & image.rect();
  if (clipped.isEmpty()) return;
  QPointF a = Map(dest.left(), dest.top());
  QPointF b = Map(dest.left() + dest.width(), dest.top() + dest.height());
  if (stretch) {
    // The destination shrinks with the source where the source reached outside the bitmap.
    const double fx = static_cast<double>(dest.width()) / source.width();
    const double fy = static_cast<double>(dest.height()) / source.height();
    const double top = clipped.top() - source.top();
    a = Map(dest.x() + (clipped.left() - source.left()) * fx, dest.y() + top * fy);
    b = Map(dest.x() + (clipped.right() + 1 - source.left()) * fx, dest.y() + (top + clipped.height()) * fy);
  }
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.stretchMode == kHalftone);
  painter_.setCompositionMode(SourceRopMode(rop));
  // A negative extent mirrors the bitmap. The pixels are mirrored here, not
  // through a negative scale: Qt 6.4's scaled blits write outside the device
  // for tiny mirrored destinations.
  const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
  QImage part = clipped == image.rect() ? image : image.copy(clipped);
  if (flipX || flipY) part = part.mirrored(flipX, flipY);
  painter_.drawImage(QRectF(a, b).normalized(), part);
  painter_.restore();
}

void Player::PatBlt(QRect dest, quint32 rop) {
  const QRectF rect =
      MapRect(dest.left(), dest.top(), dest.left() + dest.width(), dest.top() + dest.height());
  switch (rop) {
    case kBlackness:
      painter_.fillRect(rect, Qt::black);
      return;
    case kWhiteness:
      painter_.fillRect(rect, Qt::white);
      return;
    case kDstCopy:
      return;
    case kDstInvert:
    case kPatInvert:
      // Inverting the destination ignores the source colour, so the black brush below only marks
      // the area; the other operation XORs the selected brush in.
      painter_.setCompositionMode(rop == kDstInvert ? QPainter::RasterOp_NotDestination
                                                    : QPainter::RasterOp_SourceXorDestination);
      painter_.fillRect(rect, rop == kDstInvert ? QBrush(Qt::black) : QtBrush(state_.brush));
      // There is no save and restore around this, so the mode must be reset by hand or the next
      // record would draw with it.
      painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return;
    default:
      painter_.fillRect(rect, QtBrush(state_.brush));
      return;
  }
}

}  // namespace platform::wmf
