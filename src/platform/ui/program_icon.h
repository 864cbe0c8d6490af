#pragma once

#include <QIcon>
#include <QImage>

namespace platform {

// The program icon: the main window's icon and the About box's picture.
QImage ProgramIconImage();
QIcon ProgramIcon();

}  // namespace platform
