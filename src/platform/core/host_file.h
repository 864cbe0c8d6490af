#pragma once

#include <QFile>
#include <QFileInfo>

#include "platform/core/error.h"

namespace platform {

// Opens a host file for reading. Throws Error 53 when there is no such file,
// 75 when it is a directory or cannot be opened (permission, I/O).
inline void OpenHostFileForReading(QFile& file) {
  const QFileInfo info(file.fileName());
  if (!info.exists())
    throw Error(kErrFileNotFound, QStringLiteral("File not found: %1").arg(file.fileName()));
  if (info.isDir() || !file.open(QIODevice::ReadOnly))
    throw Error(kErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(file.fileName()));
}

}  // namespace platform
