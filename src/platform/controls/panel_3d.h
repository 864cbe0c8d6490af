#pragma once

#include "platform/controls/control.h"

namespace platform {

class Panel3DFrame;

// The bevelled 3-D panel of the dialogs: a light grey container whose edge
// is drawn as an outer bevel, a gap of the background and an inner bevel.
// BevelOuter and BevelInner are kNone, kInset or kRaised (default: raised
// outside, nothing inside); BevelWidth is each bevel's width in pixels
// (default 1). Children are placed in the panel's client area in twips, as
// on any container.
class Panel3D : public Control {
  Q_OBJECT
 public:
  enum Bevel : int { kNone = 0, kInset = 1, kRaised = 2 };

  explicit Panel3D(QWidget* parent);

  // Where the panel's controls go: they are placed relative to its top left.
  QWidget* container() const { return widget(); }

  int BevelOuter() const;
  void SetBevelOuter(int bevel);
  int BevelInner() const;
  void SetBevelInner(int bevel);
  int BevelWidth() const;
  void SetBevelWidth(int pixels);

 private:
  explicit Panel3D(Panel3DFrame* frame);

  Panel3DFrame* frame_;  // owned by its Qt parent
};

}  // namespace platform
