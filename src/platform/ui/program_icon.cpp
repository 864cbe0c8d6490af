/*
 * Builds both the image and the icon from one XPM array compiled into the program.
 */
#include "platform/ui/program_icon.h"

#include <QPixmap>

namespace platform {

namespace {
#include "platform/ui/quorvin_icon.xpm"
}  // namespace

QImage ProgramIconImage() { return QImage(quorvin_xpm); }

QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(ProgramIconImage())); }

}  // namespace platform
