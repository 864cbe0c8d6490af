#include "platform/text/line_cut.h"

#include <algorithm>

namespace platform {

LineCut FindLineCut(QStringView text, int selStart, QStringView lineEnd) {
  const int length = static_cast<int>(text.size());
  const int endSize = static_cast<int>(lineEnd.size());
  int start = std::clamp(selStart, 0, length);
  if (start > 0) {
    // A line end that starts before the caret; one the caret sits inside
    // counts, so the cut never splits a CR LF.
    const qsizetype before = text.lastIndexOf(lineEnd, start - 1);
    start = before >= 0 ? static_cast<int>(before) + endSize : 0;
    start = std::min(start, length);
  }
  const qsizetype next = text.indexOf(lineEnd, start);
  const int end = next >= 0 ? static_cast<int>(next) + endSize : length;
  return {start, end - start};
}

}  // namespace platform
