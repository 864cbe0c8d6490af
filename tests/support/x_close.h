#pragma once

#include <QString>

namespace testing_support {

// Asks a window to close as a window manager does when the user clicks the
// close button of its frame: the WM_DELETE_WINDOW message of WM_PROTOCOLS.
bool CloseByFrame(const QString& display, unsigned long window);

}  // namespace testing_support
