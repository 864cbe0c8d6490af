#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Writes a whole file or nothing: the bytes go to a new file in the target's
// folder (a PendingFile: unnamed where the file system allows, so even a
// killed process leaves nothing), written without buffering, each write and
// the final sync checked, and only then put in the target's place. On any
// failure the new file is dropped and the old file stays exactly as it was.
//
// A target that is a symbolic link is written through to the file it names;
// an existing target keeps its permissions (and its owner, where allowed); a
// new one gets 0666 less the umask. The rename replaces the target without a
// question. A caller that must keep the old file passes beforeReplace (for
// instance moving it to the Trash): it runs once the new file is complete on
// the disk, just before the rename, so a failed write never costs the old
// file its place; when it throws, the temporary file is removed and the
// exception passes on.
//
// Throws platform::Error: 61 when the disk is full, 70 when permission is
// denied, 75 for any other failure (a target that is not a regular file, a
// missing folder, an I/O error).
void WriteFileWhole(const QString& hostPath, const QByteArray& bytes,
                    const std::function<void(const QString& target)>& beforeReplace = {});

// Like the read-only attribute on Windows: a file or folder that nobody may
// write, or that this process may not write, is not to be written, by the
// superuser neither. A path that cannot be examined counts as protected.
bool IsWriteProtected(const QString& hostPath);

// The prefix of the temporary files WriteFileWhole makes beside "name": a
// temporary file left by a crash can be recognised and removed
// (SweepStaleTemporaryFiles).
QString TemporaryFilePrefix(const QString& name);

}  // namespace platform
