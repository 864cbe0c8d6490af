/*
 * Reads the bounded head of a host file as raw bytes.
 */
#include "platform/text/text_file.h"

#include <QFile>

#include "platform/core/base/error.h"
#include "platform/core/files/host_file.h"
#include "platform/text/text_codec.h"

namespace platform {

QByteArray ReadTextFileHead(const QString& hostPath) {
  QFile file(hostPath);
  OpenHostFileForReading(file);
  QByteArray bytes = file.read(kMaxTextBytes + 1);
  // An empty file also reads as empty, so only the error state tells a failure.
  if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
    throw Error(kErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(hostPath));
  return bytes;
}

}  // namespace platform
