#pragma once

#include <QtGlobal>
#include <cmath>

namespace platform {

// Geometry of the logic is in twips; 15 twips are one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

inline constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace platform
