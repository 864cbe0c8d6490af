#pragma once

#include <QPalette>

namespace platform {

// The colours of the program's design, whatever the desktop's theme: light
// grey windows, panels and buttons with black text, white text fields with
// black text, navy selections with white text, greyed disabled text. Every
// control, menu, message box and file dialog takes it as a whole, so a dark
// desktop palette never mixes in (dark fields under the program's own dark
// text).
QPalette ProgramPalette();

}  // namespace platform
