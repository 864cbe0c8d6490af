#pragma once

#include "platform/controls/control.h"

namespace platform {

// The bevelled panel of the 3-D control set: a light-grey surface that holds
// other controls, framed by a raised bevel one pixel wide (white above and
// left, dark grey below and right), as the dialogs' background panels are.
// Its controls are placed relative to its top left corner: pass container()
// as their container.
class Panel3D : public Control {
  Q_OBJECT
 public:
  enum Bevel { kNone = 0, kInset = 1, kRaised = 2 };

  explicit Panel3D(QWidget* container);

  QWidget* container() const { return widget(); }

  Bevel BevelOuter() const;
  void SetBevelOuter(Bevel bevel);
};

}  // namespace platform
