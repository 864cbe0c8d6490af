#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace file_ops {

// Writes a file whole (platform::WriteFileWhole). A file already there with
// other bytes goes to the desktop Trash once its successor is complete on the
// disk, just before it takes its place, so a failed write leaves it where it
// was and a successful one leaves it in the Trash; one that holds the same
// bytes is simply written again. Where no Trash can take the old file,
// confirmDeleteWithoutTrash decides: false leaves both files as they were
// and throws error 32755 (the user's own cancel, no failure to report). A file
// marked read-only (platform::IsWriteProtected) is not replaced: error 70.
// Throws platform::Error as the trash and the write do.
void ReplaceFile(const QString& hostPath, const QByteArray& bytes,
                 const std::function<bool()>& confirmDeleteWithoutTrash);

}  // namespace file_ops
