#pragma once

#include <QPainter>
#include <QPainterPath>
#include <optional>

// Drawing by our own pixel code into the image a painter paints on: GDI's
// binary raster operations (ROP2), for which Qt's composition modes hand
// every batch of spans to its thread pool at a cost far above the pixels
// themselves, and flood fill, which reads the pixels drawn so far.

namespace platform::wmf {

// A pen or brush colour combined with a destination pixel by a ROP2 code
// (R2_BLACK = 1 .. R2_WHITE = 16): code - 1 is the truth table of the result
// over (pen, destination) bit pairs. The destination keeps its alpha.
inline quint32 ApplyRop2(int rop2, quint32 pen, quint32 dst) {
  const unsigned table = static_cast<unsigned>(rop2 - 1);
  quint32 r = 0;
  if (table & 1) r |= ~pen & ~dst;
  if (table & 2) r |= ~pen & dst;
  if (table & 4) r |= pen & ~dst;
  if (table & 8) r |= pen & dst;
  return (r & 0x00FFFFFF) | (dst & 0xFF000000);
}

// The rectangle a path outlines, when it is one with its edges along the axes.
std::optional<QRectF> PathAsRect(const QPainterPath& path);

// Fills and then strokes `path` (in the painter's coordinates) with the
// painter's brush, pen, clip and background, combining whole pixels with the
// destination by `rop2`, as GDI does. Pens one pixel wide draw GDI's lines:
// each segment without its last pixel, so that where two lines of an XOR pen
// cross, the crossing pixel is drawn twice. Only paints into images of 32-bit
// pixels; for any other device it draws nothing and returns false.
bool DrawRop2Path(QPainter& painter, const QPainterPath& path, int rop2);

// The pixels one playing's own pixel code (flood fills, and the EMF
// player's gradient triangles) may compute in all.
inline constexpr qint64 kPixelBudget = 64LL * 1024 * 1024;

// GDI's flood fill from `start` (in the painter's coordinates): with
// `surface` (FLOODFILLSURFACE) over the pixels of `color`, otherwise
// (FLOODFILLBORDER) up to pixels of it. Filled pixels take `fill`. It fills at
// most `budget` pixels and counts them off it. Only paints into images of
// 32-bit pixels, as DrawRop2Path.
void FloodFillPixels(QPainter& painter, QPointF start, QRgb color, bool surface, QRgb fill, qint64& budget);

}  // namespace platform::wmf
