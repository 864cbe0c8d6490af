#pragma once

#include <QString>

namespace platform {
class Drives;
}

// The path rules of the file commands.
namespace file_ops {

// The parent text of a directory: characters taken off its end until a
// backslash has been taken off, or nothing is left. "c:\a\b" gives "c:\a",
// "c:\a" gives "c:", a drive root "c:" gives "".
QString ParentText(const QString& dosDir);

// Whether a typed name is one name a DOS path can carry and the disk keeps as
// typed: not empty, not "." or "..", none of \ / : * ? " < > | nor a control
// character, and no dot or blank at its end (which Windows would drop).
bool IsPlainName(const QString& name);

// The host path of a name in a DOS directory: the directory's host path and
// the entry shown with exactly that name, else the name as given (in UTF-8),
// never a twin that differs in letter case (Drives::TypedHostPath).
QString HostChildPath(const platform::Drives& drives, const QString& dosDir, const QString& name);

// HostChildPath for a name the user typed: throws platform::Error 52 when it
// is not a plain name.
QString TypedChildPath(const platform::Drives& drives, const QString& dosDir, const QString& name);

}  // namespace file_ops
