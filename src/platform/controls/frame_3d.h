#pragma once

#include <QString>

#include "platform/controls/control.h"

namespace platform {

// The captioned frame of the 3-D control set: a frame line around a group of
// controls with its caption at the top left. Its controls are placed relative
// to its top left corner: pass container() as their container.
class Frame3D : public Control {
  Q_OBJECT
 public:
  explicit Frame3D(QWidget* container);

  QWidget* container() const { return widget(); }

  QString Caption() const;
  void SetCaption(const QString& caption);
};

}  // namespace platform
