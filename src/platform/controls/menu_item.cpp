#include "platform/controls/menu_item.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

#include "platform/ui/program_palette.h"

namespace platform {

// A drop-down menu is a window of its own: it takes no colour from the bar.
MenuItem::MenuItem(QMenuBar* bar) : menu_(bar->addMenu(QString())), action_(menu_->menuAction()) {
  menu_->setPalette(ProgramPalette());
}

MenuItem::MenuItem(MenuItem* menu) {
  if (!menu->menu_) throw std::logic_error("menu items belong to a top-level menu");
  action_ = menu->menu_->addAction(QString());
  connect(action_, &QAction::triggered, this, &MenuItem::Chosen);
}

QString MenuItem::Caption() const { return action_->isSeparator() ? QStringLiteral("-") : action_->text(); }

void MenuItem::SetCaption(const QString& caption) {
  const bool separator = !menu_ && caption == QStringLiteral("-");
  action_->setSeparator(separator);
  action_->setText(separator ? QString() : caption);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  // Checkable only while checked: an unchecked item looks like a plain one.
  action_->setCheckable(checked);
  action_->setChecked(checked);
}

bool MenuItem::Enabled() const { return action_->isEnabled(); }
void MenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }

void MenuItem::Chosen() {
  // Qt toggles a checkable action before it reports the choice; put the mark
  // back, so the handler sees the state it had when the user chose the item.
  if (action_->isCheckable()) action_->setChecked(checked_);
  emit Click();
}

}  // namespace platform
