#pragma once

#include <QIcon>

namespace platform {

// The controls' own pictures. The style's standard pictures would search the
// desktop's icon theme and load every image plugin, which costs the start
// more than the whole directory list.

// The directory list's folders: open for the folders of the path, closed for
// the subdirectories.
QIcon OpenFolderIcon();
QIcon ClosedFolderIcon();

// The glyphs of the media control's transport buttons.
enum class TransportGlyph { kPrev, kPlay, kPause, kStop };
QIcon TransportIcon(TransportGlyph glyph);

// The menu bar's button for the menus it has no room for.
QIcon MoreMenusIcon();

}  // namespace platform
