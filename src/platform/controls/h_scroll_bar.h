#pragma once

#include "platform/controls/control.h"

namespace platform {

// A horizontal scroll bar over the whole numbers Min..Max. SmallChange is the
// step of its arrows (and the arrow keys), LargeChange the step of a click on
// its track (and Page Up / Page Down).
//
// Change is raised whenever Value changes: by the user (arrows, track,
// dragging the thumb, keys) or from code to a different value, before the
// setter returns. A Value outside Min..Max throws platform::Error 380 and
// changes nothing; a new range that no longer holds Value moves it to the
// nearest end, raising Change.
class HScrollBar : public Control {
  Q_OBJECT
 public:
  explicit HScrollBar(QWidget* container);

  int Value() const;
  void SetValue(int value);
  int Min() const;
  void SetMin(int min);
  int Max() const;
  void SetMax(int max);
  int SmallChange() const;
  void SetSmallChange(int step);
  int LargeChange() const;
  void SetLargeChange(int step);

 signals:
  void Change();
};

}  // namespace platform
