#pragma once

#include <QString>

namespace platform {

// The desktop's clipboard (Qt's), as the logic uses it.
void ClipboardSetText(const QString& text);

}  // namespace platform
