/*
 * Converts pixel rectangles to twips, but gives the remembered twips for as long as their pixel
 * rectangle stands.
 */
#include "platform/controls/twips_geometry.h"

#include "platform/core/twips.h"

namespace platform {

TwipsGeometry::Twips TwipsGeometry::ToTwips(const QRect& g) {
  return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height())};
}

void TwipsGeometry::RememberPixels(const QRect& pixels) { Remember(ToTwips(pixels), pixels); }

TwipsGeometry::Twips TwipsGeometry::Current() const {
  const QRect g = GeometryPixels();
  // A Left of 100 twips placed at pixel 7 reads back as 100, not 105.
  if (g == setPixels_) return set_;
  return ToTwips(g);
}

void TwipsGeometry::Change(int Twips::*value, int twips) {
  Twips t = Current();
  t.*value = twips;
  ApplyGeometry(t);
}

}  // namespace platform
