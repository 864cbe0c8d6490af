#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <vector>

namespace platform::wmf {

// Largest decoded bitmap, in bytes of 32-bit pixels.
inline constexpr qint64 kMaxDecodedBytes = 256LL * 1024 * 1024;

// A device-independent bitmap (BITMAPINFO + bits) as stored in bitmap and
// pattern-brush records. DIB_PAL_COLORS tables index `palette`, and so do the
// pixels of a bitmap of 8 bits or fewer without a colour table. Returns a
// null image for anything malformed or too large to decode.
QImage DecodeDib(QByteArrayView dib, quint16 colorUsage, const std::vector<QRgb>& palette);

// The old device-dependent Bitmap16 of BitBlt / StretchBlt / CreatePatternBrush:
// monochrome bits take `zero` and `one`; 24 and 32 bit pixels are BGR.
QImage DecodeBitmap16(QByteArrayView bitmap, QRgb zero, QRgb one);

}  // namespace platform::wmf
