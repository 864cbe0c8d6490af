#pragma once

#include <QString>

namespace platform {

// What became of a file given to MoveToTrash.
enum class TrashOutcome {
  kTrashed,  // it is in the desktop Trash and can be restored from there
  kNoTrash,  // no trash can take it (none usable on its file system): it was left as it was
};

// Moves a file (or a symbolic link, or a directory with its contents) to the
// desktop Trash as the freedesktop.org Trash specification lays out: the home
// trash ($XDG_DATA_HOME/Trash) when the file lies on the same file system as
// it, else the trash at the top of the file's own file system
// ($topdir/.Trash/$uid when an administrator made a safe .Trash, else
// $topdir/.Trash-$uid). Its .trashinfo records the original path and the time.
//
// Where no usable trash can be found or made (the top directory's trash is a
// link or a file, it cannot be made, no name can be reserved in it) nothing is
// changed and the answer is kNoTrash: whether the file may then be deleted for
// good is the caller's question to ask. A move that fails for another reason
// (the folder may not be changed, the file is gone) changes nothing and throws
// platform::Error: 53 when the file does not exist, 70 when permission is
// denied, 75 otherwise.
[[nodiscard]] TrashOutcome MoveToTrash(const QString& hostPath);

// Deletes a file, a symbolic link or an empty directory for good, without the
// Trash: only for what MoveToTrash could not take and the user agreed to lose.
// Throws platform::Error as MoveToTrash does.
void DeleteWithoutTrash(const QString& hostPath);

}  // namespace platform
