/*
 * Answers reads from the remembered twips while the pixel rectangle still matches, and passes a
 * change of one value to applyGeometry as a whole rectangle.
 */
#include "platform/controls/twips_geometry.h"

#include "platform/core/twips.h"

namespace platform {

TwipsGeometry::Twips TwipsGeometry::ToTwips(const QRect& g) {
  return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height())};
}

void TwipsGeometry::rememberPixels(const QRect& pixels) { remember(ToTwips(pixels), pixels); }

TwipsGeometry::Twips TwipsGeometry::current() const {
  const QRect g = geometryPixels();
  if (g == setPixels_) return set_;
  return ToTwips(g);
}

void TwipsGeometry::change(int Twips::*value, int twips) {
  // Unless the pixels have changed, the other three values keep their exact twips.
  Twips t = current();
  t.*value = twips;
  applyGeometry(t);
}

}  // namespace platform
