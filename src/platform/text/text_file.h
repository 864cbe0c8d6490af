#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The first kMaxTextBytes bytes of a host file (all of a shorter one) and one
// more when there is one, so that DecodeText knows the limit cut the file.
// Throws Error 53 when the file does not exist, 75 when it cannot be read.
QByteArray ReadTextFileHead(const QString& hostPath);

}  // namespace platform
