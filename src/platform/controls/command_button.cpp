#include "platform/controls/command_button.h"

#include <QPushButton>

namespace platform {

namespace {
QPushButton* Button(QWidget* widget) { return static_cast<QPushButton*>(widget); }
}  // namespace

CommandButton::CommandButton(QWidget* container, int index)
    : Control(new QPushButton(container)), index_(index) {
  // Qt clicks a focused button on Enter only when it is an auto-default one.
  // The forms are no QDialog, so none of them becomes the default button by it.
  Button(widget())->setAutoDefault(true);
  connect(Button(widget()), &QPushButton::clicked, this, &CommandButton::Click);
}

QString CommandButton::Caption() const { return Button(widget())->text(); }
void CommandButton::SetCaption(const QString& caption) { Button(widget())->setText(caption); }

}  // namespace platform
