/*
 * Builds icons from XPM data compiled into this unit's unnamed namespace. Each call makes a new
 * icon, and the application object must exist first because QPixmap needs it.
 */
#include "platform/controls/control_pictures.h"

#include <QPixmap>

namespace platform {

namespace {
#include "platform/controls/control_pictures.xpm"
}  // namespace

QIcon OpenFolderIcon() { return QIcon(QPixmap(open_folder_xpm)); }
QIcon ClosedFolderIcon() { return QIcon(QPixmap(closed_folder_xpm)); }

QIcon TransportIcon(TransportGlyph glyph) {
  switch (glyph) {
    case TransportGlyph::kPrev:
      return QIcon(QPixmap(prev_xpm));
    case TransportGlyph::kPlay:
      return QIcon(QPixmap(play_xpm));
    case TransportGlyph::kPause:
      return QIcon(QPixmap(pause_xpm));
    case TransportGlyph::kStop:
      return QIcon(QPixmap(stop_xpm));
  }
  // Reached only by a value outside the four glyphs; the result is then a null icon.
  return {};
}

QIcon MoreMenusIcon() { return QIcon(QPixmap(more_menus_xpm)); }

}  // namespace platform
