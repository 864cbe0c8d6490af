#pragma once

#include <QString>

#include "platform/controls/control.h"

namespace platform {

// The check box of the 3-D control set. Value is checked (true) or not;
// Click is raised whenever Value changes, by the user (a click, or Space
// while it has the focus) or from code to a different value, before the
// setter returns.
class Check3D : public Control {
  Q_OBJECT
 public:
  explicit Check3D(QWidget* container);

  QString Caption() const;
  void SetCaption(const QString& caption);
  bool Value() const;
  void SetValue(bool checked);

 signals:
  void Click();
};

}  // namespace platform
