#pragma once

#include <QString>

namespace platform {

// The desktop's default application for files with an extension, as the
// freedesktop.org specifications name it and xdg-open finds it: the MIME
// type of the extension (shared MIME database), then the first installed
// application that mimeapps.list names under [Default Applications] (the
// current desktop's own list first; $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, then
// the applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS), else
// defaults.list, else the applications that declare the type
// (mimeinfo.cache). Returns its desktop file id ("org.gnome.gedit.desktop"),
// or empty when the extension has no known type or no application takes it.
// Reads the lists afresh on every call.
QString DesktopDefaultApplication(const QString& extension);

}  // namespace platform
