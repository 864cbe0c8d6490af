#pragma once

#include <QString>
#include <functional>

namespace platform {

// The file-system operations of the file commands, on host paths. None of
// them loses what the user has: a copy is written whole or not at all, a file
// it replaces goes to the desktop Trash first, and a rename never replaces.
//
// Each throws platform::Error on failure and leaves the disk as it was:
// 53 when the source does not exist, 58 when the target name is taken (or is
// the source itself), 61 when the disk is full, 70 when permission is denied,
// 75 for any other failure.

// Copies a regular file's bytes, permissions and modification time to target.
// The copy is written to a temporary file beside the target and renamed into
// place; an existing target file is moved to the Trash just before that. A
// target that is the source itself (through another name, a link or another
// mapping of the same folder) fails with 58 and nothing is touched, a target
// marked read-only (IsWriteProtected) with 70. A target that is a symbolic
// link is replaced through to the file it names. Where no Trash can take the
// target, confirmDeleteWithoutTrash decides: false removes the copy, leaves the
// target as it was and throws 32755 (the user's cancel).
void CopyFileReplacing(const QString& source, const QString& target,
                       const std::function<bool()>& confirmDeleteWithoutTrash);

// Renames a file or directory. A target name that exists fails with 58 and
// both stay as they are; a name that differs only in letter case is an other
// name on a disk that tells case apart.
void RenameNoReplace(const QString& source, const QString& target);

// Makes a directory; one that exists already fails with 58.
void MakeDirectory(const QString& path);

// Removes an empty directory; one that holds anything fails with 75.
void RemoveDirectory(const QString& path);

}  // namespace platform
