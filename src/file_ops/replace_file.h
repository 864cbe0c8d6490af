#pragma once

#include <QByteArray>
#include <QString>

namespace file_ops {

// Writes a file whole (platform::WriteFileWhole). A file already there with
// other bytes goes to the desktop Trash first, so what it held is never lost;
// one that holds the same bytes is simply written again. Throws
// platform::Error as the trash and the write do.
void ReplaceFile(const QString& hostPath, const QByteArray& bytes);

}  // namespace file_ops
