#pragma once

#include <QFont>

namespace platform {

// The program's fonts, matched through fontconfig.

// "標準明朝" 9.75 pt: IPAMincho, whose half-width characters advance 6.5
// logical pixels and full-width ones 13, so text columns line up with the
// ruler. fontconfig marks it dual-width, not fixed-pitch: measure it with
// QFontMetricsF (QFontMetrics rounds 6.5 to 7).
QFont MinchoFont();

// "System" 13.5 pt bold: a bold sans (IPAGothic).
QFont SystemFont();

// The default font of the interface: IPAGothic 9 pt.
QFont UiFont();

}  // namespace platform
