/*
 * Builds the fixed palette in two passes: colours for all states first, then the greyed ones for
 * disabled controls.
 */
#include "platform/ui/program_palette.h"

#include <QColor>

#include "platform/ui/classic_colors.h"

namespace platform {

QPalette ProgramPalette() {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  const QColor grey = kLightGrey;
  const QColor darkGrey(128, 128, 128);
  // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
  // and window.
  QPalette p(black, grey, white, darkGrey, QColor(160, 160, 160), black, white, white, grey);
  p.setColor(QPalette::Midlight, QColor(223, 223, 223));
  p.setColor(QPalette::Shadow, QColor(64, 64, 64));
  p.setColor(QPalette::ButtonText, black);
  p.setColor(QPalette::AlternateBase, QColor(232, 232, 232));
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, white);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, black);
  p.setColor(QPalette::PlaceholderText, darkGrey);
  p.setColor(QPalette::Link, QColor(0, 0, 255));
  p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
  // Must follow the calls above: setColor without a group sets the disabled group too, so a later
  // black ButtonText would undo the grey.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, darkGrey);
  p.setColor(QPalette::Disabled, QPalette::Highlight, darkGrey);
  return p;
}

}  // namespace platform
