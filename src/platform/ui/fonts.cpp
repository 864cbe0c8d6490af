/*
 * Builds a new font at each call from a family, size, hint and weight, so a caller may alter its
 * own.
 */
#include "platform/ui/fonts.h"

namespace platform {

namespace {

QFont Font(const char* family, qreal points, QFont::StyleHint hint, QFont::Weight weight) {
  QFont font(QString::fromLatin1(family));
  font.setPointSizeF(points);
  // The hint guides Qt to a substitute when the family is not installed.
  font.setStyleHint(hint);
  font.setWeight(weight);
  return font;
}

}  // namespace

QFont MinchoFont() { return Font("IPAMincho", 9.75, QFont::TypeWriter, QFont::Normal); }
QFont SystemFont() { return Font("IPAGothic", 13.5, QFont::SansSerif, QFont::Bold); }
QFont UiFont() { return Font("IPAGothic", 9, QFont::SansSerif, QFont::Normal); }

}  // namespace platform
