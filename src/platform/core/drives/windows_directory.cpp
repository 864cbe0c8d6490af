/*
 * Builds the settings folder's path from the environment afresh on each call, keeping no state.
 */
#include "platform/core/drives/windows_directory.h"

#include <QDir>

namespace platform {

QString WindowsDirectory() {
  QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome))
    configHome = QDir::homePath() + QStringLiteral("/.config");
  // Cleaning merges doubled slashes, so "/cfg/" gives "/cfg/quorvin".
  return QDir::cleanPath(configHome + QStringLiteral("/quorvin"));
}

}  // namespace platform
