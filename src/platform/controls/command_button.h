#pragma once

#include <QString>

#include "platform/controls/control.h"

namespace platform {

// A push button. Click is raised by a mouse click and by Space, Enter or
// keypad Enter while it has the focus (Enter as it goes down). An element of
// a control array carries its 0-based Index; a lone button has Index -1.
class CommandButton : public Control {
  Q_OBJECT
 public:
  explicit CommandButton(QWidget* container, int index = -1);

  QString Caption() const;
  void SetCaption(const QString& caption);
  int Index() const { return index_; }

 signals:
  void Click();

 private:
  int index_;
};

}  // namespace platform
