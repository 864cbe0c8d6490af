/*
 * Keeps the chosen drive in drive_, apart from the combo box that shows it, with shown_ matching
 * the combo row for row. A user's choice posts Change through userChange_; a choice from code
 * cancels that post and emits Change at once. Refresh rereads the drive map before it rebuilds the
 * rows.
 */
#include "platform/controls/drive_list_box.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSignalBlocker>

#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"

namespace platform {

DriveListBox::DriveListBox(Drives& drives, QWidget* parent)
    : Control(new QComboBox(parent)),
      drives_(drives),
      combo_(static_cast<QComboBox*>(widget())),
      drive_(drives.CurrentDrive()),
      userChange_(this, [this] { emit Change(); }) {
  Fill();
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= shown_.size() || shown_[index] == drive_) return;
    drive_ = shown_[index];
    userChange_.Post();
  });
}

QString DriveListBox::Label(const QString& drive) const {
  if (!drives_.IsReady(drive)) return drive;
  const QString name = QFileInfo(drives_.Root(drive)).fileName();
  // A root of "/home/docs" gives "c: [docs]"; "/" has no file name and gives "c: [/]".
  return QStringLiteral("%1 [%2]").arg(drive, name.isEmpty() ? QStringLiteral("/") : name);
}

void DriveListBox::Fill() {
  const QSignalBlocker quiet(combo_);
  shown_ = drives_.List();
  combo_->clear();
  for (const QString& drive : shown_) combo_->addItem(Label(drive));
  // A drive_ that is not in the map gives -1, which leaves no row selected.
  combo_->setCurrentIndex(static_cast<int>(shown_.indexOf(drive_)));
}

QString DriveListBox::Drive() const { return combo_->currentText(); }

void DriveListBox::SetDrive(const QString& text) {
  const QString drive = Drives::DriveOf(text);
  if (!shown_.contains(drive)) throw Error(kErrDeviceUnavailable, QStringLiteral("no drive %1").arg(text));
  if (drive == drive_) return;
  drive_ = drive;
  {
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(static_cast<int>(shown_.indexOf(drive_)));
  }
  // A user's choice still pending would otherwise raise Change a second time.
  userChange_.Cancel();
  emit Change();
}

void DriveListBox::Refresh() {
  drives_.Refresh();
  const bool gone = !drives_.List().contains(drive_);
  if (gone) drive_ = drives_.CurrentDrive();
  Fill();
  if (gone) {
    userChange_.Cancel();
    emit Change();
  }
}

}  // namespace platform
