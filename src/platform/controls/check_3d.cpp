/*
 * Wraps a QCheckBox that holds the caption and the checked state itself; its toggled signal is
 * passed on as Click, so changes by the user and from code take one path.
 */
#include "platform/controls/check_3d.h"

#include <QCheckBox>

namespace platform {

namespace {
QCheckBox* Box(QWidget* widget) { return static_cast<QCheckBox*>(widget); }
}  // namespace

Check3D::Check3D(QWidget* container) : Control(new QCheckBox(container)) {
  // Unlike clicked, toggled also fires for setChecked, and it stays silent when the state does not
  // change.
  connect(Box(widget()), &QCheckBox::toggled, this, &Check3D::Click);
}

QString Check3D::Caption() const { return Box(widget())->text(); }
void Check3D::SetCaption(const QString& caption) { Box(widget())->setText(caption); }
bool Check3D::Value() const { return Box(widget())->isChecked(); }
void Check3D::SetValue(bool checked) { Box(widget())->setChecked(checked); }

}  // namespace platform
