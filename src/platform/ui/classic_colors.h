#pragma once

#include <QColor>

namespace platform {

// The classic light grey (RGB 192, 192, 192) of windows, panels, labels and
// the picture pane.
inline const QColor kLightGrey(192, 192, 192);

}  // namespace platform
