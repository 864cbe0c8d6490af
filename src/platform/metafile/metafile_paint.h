#pragma once

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <vector>

#include "platform/metafile/wmf_bytes.h"
#include "platform/metafile/wmf_objects.h"

// The GDI drawing vocabulary both metafile players share: raster operations,
// hatches, and pens and brushes as Qt draws them.

namespace platform::wmf {

// The composition mode of a ROP2 code (R2_*); R2_COPYPEN and unknown codes draw over.
QPainter::CompositionMode Rop2Mode(int rop2);
// The composition mode of a blit's ternary raster operation with a source.
QPainter::CompositionMode SourceRopMode(quint32 rop);
Qt::BrushStyle HatchStyle(int hatch);

// Device widths above this are drawn at it: wider pens only cost time.
inline constexpr double kMaxPenWidth = 1e5;

// A pen `deviceWidth` device pixels wide; below 1.5 it is a cosmetic one-pixel
// pen, the only width whose dash styles GDI draws dashed.
QPen GdiPen(const Pen& pen, double deviceWidth);
QBrush GdiBrush(const Brush& brush);

// A COLORREF: red, green, blue and a flags byte; PALETTEINDEX (flags 1) takes
// the colour from the palette, black for an index beyond it.
QRgb ReadColorRef(ByteReader& in, const std::vector<QRgb>& palette);

// Whether a DIB's rows run from the bottom up (a positive height).
bool DibIsBottomUp(QByteArrayView dib);

// Ternary raster operations the players test for.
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
  kPatCopy = 0x00F00021,
  kPatInvert = 0x005A0049,
  kDstInvert = 0x00550009,
  kBlackness = 0x00000042,
  kWhiteness = 0x00FF0062,
  kDstCopy = 0x00AA0029,
};

}  // namespace platform::wmf
