#pragma once

#include <QStringView>

namespace platform {

struct LineCut {
  int start;
  int length;
};

// The part of a text pane's Text that the line-cut key takes: the line that
// holds the caret (selStart characters precede it) together with its line
// end, or, on the last line, the rest of the text. Only the pane's own line
// end (CR LF or LF) ends a line; a lone CR in a CR LF pane is an ordinary
// character, as the pane shows it.
LineCut FindLineCut(QStringView text, int selStart, QStringView lineEnd);

}  // namespace platform
