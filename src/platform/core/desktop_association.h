#pragma once

#include <QString>

namespace platform {

// The desktop's default applications, as GIO finds and starts them: the
// content type a file's name gives (the shared MIME database's globs, not
// the file's contents), then the default application of that type
// (g_app_info_get_default_for_type: the mimeapps.list files of
// $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS and the applications folders, the
// current desktop's own lists first, then defaults.list and the applications
// that declare the type). A name whose type is unknown has none.

// The desktop file id ("org.gnome.gedit.desktop") of the default application
// for files named like fileName, or empty when there is none.
QString DesktopDefaultApplication(const QString& fileName);

// Starts the default application for the host file's name with the file
// (g_app_info_launch), the default for a content type ("text/plain") with no
// file. The program runs detached as StartProgram's do: in a session of its
// own, with /dev/null for its input and output. Throws platform::Error 53
// when there is no default application, 75 when it cannot be started.
void StartDefaultApplication(const QString& hostFile);
void StartDefaultApplicationForType(const QString& contentType);

}  // namespace platform
