/*
 * Wraps a QGroupBox as a control; the box's title is the only place the caption is kept.
 */
#include "platform/controls/frame_3d.h"

#include <QGroupBox>

namespace platform {

namespace {
QGroupBox* Box(QWidget* widget) { return static_cast<QGroupBox*>(widget); }
}  // namespace

Frame3D::Frame3D(QWidget* container) : Control(new QGroupBox(container)) {}

QString Frame3D::Caption() const { return Box(widget())->title(); }
void Frame3D::SetCaption(const QString& caption) { Box(widget())->setTitle(caption); }

}  // namespace platform
