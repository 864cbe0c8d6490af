#pragma once

#include <QString>

namespace platform {

// What became of a file given to MoveToTrash.
enum class TrashOutcome {
  kTrashed,  // it is in the desktop Trash and can be restored from there
  kDeleted,  // its file system has no usable trash: it was deleted
};

// Moves a file (or a symbolic link, or a directory with its contents) to the
// desktop Trash as the freedesktop.org Trash specification lays out: the home
// trash ($XDG_DATA_HOME/Trash) when the file lies on the same file system as
// it, else the trash at the top of the file's own file system
// ($topdir/.Trash/$uid when an administrator made a safe .Trash, else
// $topdir/.Trash-$uid). Its .trashinfo records the original path and the time.
//
// Only where no usable trash can be found or made is the file deleted. A move
// that fails for another reason (the folder may not be changed, the file is
// gone) deletes nothing and throws platform::Error: 53 when the file does not
// exist, 70 when permission is denied, 75 otherwise.
TrashOutcome MoveToTrash(const QString& hostPath);

}  // namespace platform
