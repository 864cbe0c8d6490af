#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace platform {

// A menu of the menu bar, or an item of such a menu, in the order created. An
// item whose caption is "-" is a separator, which cannot be chosen. Click is
// raised when the user chooses an item; a top-level menu only opens.
//
// Checked shows or hides the check mark and changes only from code: choosing
// a checked item leaves the mark as it is, its handler decides. Enabled on a
// top-level menu enables or disables the whole menu.
//
// The Qt objects belong to the menu bar; the MenuItem belongs to its creator
// and must not outlive the bar.
class MenuItem : public QObject {
  Q_OBJECT
 public:
  explicit MenuItem(QMenuBar* bar);   // a top-level menu
  explicit MenuItem(MenuItem* menu);  // an item of a top-level menu

  QString Caption() const;
  void SetCaption(const QString& caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // The Qt objects, for tests and for the toolkit; the logic never uses them.
  QAction* action() const { return action_; }
  QMenu* menu() const { return menu_; }

 signals:
  void Click();

 private:
  void Chosen();

  QMenu* menu_ = nullptr;  // set for a top-level menu only
  QAction* action_;
  bool checked_ = false;
};

}  // namespace platform
