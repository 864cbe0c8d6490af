#pragma once

#include <QObject>
#include <initializer_list>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace platform {

class Control;

// The context menu of the directory and file lists, opened by the right
// mouse button or the Menu key (Shift+F10) on either list:
//   "最新の情報に更新"  F5, raising Refresh; F5 raises it anywhere in the window
//   "隠しﾌｧｲﾙを表示"    a check item, raising ShowHidden
// The check mark changes only from code (SetHiddenChecked): its handler
// decides, as with a menu item of the menu bar. The actions belong to the
// window widget; the ListMenu belongs to its creator and must not outlive it.
class ListMenu : public QObject {
  Q_OBJECT
 public:
  ListMenu(QWidget* window, std::initializer_list<Control*> lists);

  bool HiddenChecked() const;
  void SetHiddenChecked(bool checked);

  // The Qt objects, for tests; the logic never uses them.
  QAction* refreshAction() const { return refresh_; }
  QAction* hiddenAction() const { return hidden_; }
  // The menu as it opens (the caller owns it), shown by Popup.
  QMenu* makeMenu(QWidget* parent) const;

 signals:
  void Refresh();
  void ShowHidden();

 private:
  void Popup(QWidget* list, const QPoint& position) const;

  QAction* refresh_;
  QAction* hidden_;
};

}  // namespace platform
