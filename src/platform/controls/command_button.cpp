#include "platform/controls/command_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

// Enter and keypad Enter press the focused button as Space does, as buttons
// do on the classic desktop; Qt leaves them to a dialog's default button.
// The press acts, not the release: an Enter that moves the focus onto a
// button (a text box's key handler) must not press that button as well.
class ClassicButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) return QPushButton::keyPressEvent(event);
    event->accept();
    if (!event->isAutoRepeat()) click();
  }
};

QPushButton* Button(QWidget* widget) { return static_cast<QPushButton*>(widget); }

}  // namespace

CommandButton::CommandButton(QWidget* container, int index)
    : Control(new ClassicButton(container)), index_(index) {
  Button(widget())->setAutoDefault(false);
  connect(Button(widget()), &QPushButton::clicked, this, &CommandButton::Click);
}

QString CommandButton::Caption() const { return Button(widget())->text(); }
void CommandButton::SetCaption(const QString& caption) { Button(widget())->setText(caption); }

}  // namespace platform
