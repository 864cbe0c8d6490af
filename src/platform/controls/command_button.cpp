/*
 * Wraps a push button that also answers Enter, and passes its clicked signal on as Click. The
 * caption is kept by the widget alone.
 */
#include "platform/controls/command_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

// Enter on the focused button clicks it, as Space does; no button is a
// window's default button.
class PushButton : public QPushButton {
 public:
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
  // press it from another control.
  explicit PushButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Keypad Enter arrives with KeypadModifier set, so that bit is masked out; Enter with Shift,
    // Ctrl or Alt goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

QPushButton* Button(QWidget* widget) { return static_cast<QPushButton*>(widget); }

}  // namespace

CommandButton::CommandButton(QWidget* container, int index)
    : Control(new PushButton(container)), index_(index) {
  connect(Button(widget()), &QPushButton::clicked, this, &CommandButton::Click);
}

QString CommandButton::Caption() const { return Button(widget())->text(); }
void CommandButton::SetCaption(const QString& caption) { Button(widget())->setText(caption); }

}  // namespace platform
