#pragma once

#include <QString>
#include <QStringList>

#include "platform/controls/control.h"
#include "platform/controls/user_event.h"

class QComboBox;

namespace platform {

class Drives;

// The drive list: a drop-down of every mapped drive, ready or not. A ready
// drive shows as "c: [name]" (the name of its root folder), one that is not
// ready as "c:" alone, like a floppy drive without a disk. Its value is the
// drive letter: Change is raised when another drive is chosen, by the user or
// from code, not when only the shown name changes.
class DriveListBox : public Control {
  Q_OBJECT
 public:
  DriveListBox(Drives& drives, QWidget* parent);

  QString Drive() const;  // the shown text, beginning with the letter and colon
  // Any text beginning with a drive letter and a colon; a drive that is not
  // mapped throws platform::Error 68 and changes nothing. A drive that is not
  // ready can be chosen.
  void SetDrive(const QString& text);
  // Re-reads the drive map. When the chosen drive is gone, the current drive
  // is chosen (raising Change).
  void Refresh();

 signals:
  void Change();

 private:
  void Fill();
  QString Label(const QString& drive) const;

  Drives& drives_;
  QComboBox* combo_;
  QStringList shown_;
  QString drive_;  // "c:"
  UserEvent userChange_;
};

}  // namespace platform
