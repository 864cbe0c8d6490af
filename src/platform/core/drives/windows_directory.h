#pragma once

#include <QString>

namespace platform {

// The program's Windows directory, where Quorvin.INI, WIN.INI and the drive
// map live: $XDG_CONFIG_HOME/quorvin, or ~/.config/quorvin when that variable
// is unset, empty or not absolute. Only the path: nothing is made here; the
// first write into the folder makes it.
QString WindowsDirectory();

}  // namespace platform
