/*
 * Gives several lists one context menu built from two shared actions. The constructor makes the
 * actions on the window and hooks up each list; every request then builds a new menu around them.
 */
#include "platform/controls/list_menu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QWidget>

#include "platform/controls/control.h"

namespace platform {

ListMenu::ListMenu(QWidget* window, std::initializer_list<Control*> lists)
    : refresh_(new QAction(QStringLiteral("最新の情報に更新"), window)),
      hidden_(new QAction(QStringLiteral("隠しﾌｧｲﾙを表示"), window)) {
  refresh_->setShortcut(QKeySequence(Qt::Key_F5));
  refresh_->setShortcutContext(Qt::WindowShortcut);
  // A shortcut works only while its action is on a widget, so this makes F5 work with no menu
  // open.
  window->addAction(refresh_);
  connect(refresh_, &QAction::triggered, this, &ListMenu::Refresh);
  hidden_->setCheckable(true);
  // The mark follows SetHiddenChecked only: a choice toggles it back at once.
  connect(hidden_, &QAction::triggered, this, [this](bool checked) {
    // Qt has flipped the mark before triggered arrives: from unchecked, checked is true and the
    // mark returns to false before ShowHidden. setChecked does not emit triggered, so this does
    // not recurse.
    hidden_->setChecked(!checked);
    emit ShowHidden();
  });
  for (Control* list : lists) {
    QWidget* widget = list->widget();
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& position) { Popup(widget, position); });
  }
}

bool ListMenu::HiddenChecked() const { return hidden_->isChecked(); }

void ListMenu::SetHiddenChecked(bool checked) { hidden_->setChecked(checked); }

QMenu* ListMenu::makeMenu(QWidget* parent) const {
  auto* menu = new QMenu(parent);
  // addAction takes no ownership, so the actions outlive each menu.
  menu->addAction(refresh_);
  menu->addAction(hidden_);
  return menu;
}

void ListMenu::Popup(QWidget* list, const QPoint& position) const {
  // A list view reports positions on its viewport.
  const auto* view = qobject_cast<const QAbstractItemView*>(list);
  const QWidget* origin = view ? view->viewport() : list;
  QMenu* menu = makeMenu(list);
  // popup returns at once, so the menu deletes itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(origin->mapToGlobal(position));
}

}  // namespace platform
