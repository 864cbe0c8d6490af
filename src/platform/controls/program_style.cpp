/*
 * Answers the menu bar extension button with MoreMenusIcon and passes every other standard icon
 * request on to the proxied style.
 */
#include "platform/controls/program_style.h"

#include "platform/controls/control_pictures.h"

namespace platform {

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (standardIcon == SP_ToolBarHorizontalExtensionButton) return MoreMenusIcon();
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace platform
