#pragma once

// Values of the GDI drawing state that metafile records set and the player
// tests for, under their GDI names.
namespace platform::wmf {

// SetMapMode
inline constexpr int kMmText = 1;
inline constexpr int kMmLoMetric = 2;
inline constexpr int kMmTwips = 6;
inline constexpr int kMmIsotropic = 7;
inline constexpr int kMmAnisotropic = 8;

// SetBkMode
inline constexpr int kOpaque = 2;

// SetPolyFillMode
inline constexpr int kAlternate = 1;
inline constexpr int kWinding = 2;

// SetROP2: the modes the player treats apart from Qt's raster operations.
inline constexpr int kR2Black = 1;
inline constexpr int kR2Nop = 11;
inline constexpr int kR2CopyPen = 13;
inline constexpr int kR2White = 16;

// SetStretchBltMode
inline constexpr int kBlackOnWhite = 1;
inline constexpr int kHalftone = 4;

}  // namespace platform::wmf
