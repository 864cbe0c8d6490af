/*
 * Answers the logic's requests with real desktop dialogs. Both kinds run modally over the active
 * window, so a call returns only once the user has answered.
 */
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/file_dialog.h"
#include "platform/ui/program_palette.h"

namespace platform {

int DesktopUiServices::MsgBox(const QString& text, int flags, const QString& title) {
  QMessageBox box(QApplication::activeWindow());
  box.setPalette(ProgramPalette());
  box.setWindowTitle(title);
  box.setText(text);
  // Each group of flag bits is masked on its own. 48 + 4 + 256 is 0x134: 0x30 picks the icon, 4
  // Yes and No, 0x100 the second button as default.
  if ((flags & 0x70) == kMbIconExclamation) box.setIcon(QMessageBox::Warning);
  const bool yesNo = (flags & 0x0F) == kMbYesNo;
  QPushButton* first = box.addButton(yesNo ? QStringLiteral("はい") : QStringLiteral("OK"),
                                     yesNo ? QMessageBox::YesRole : QMessageBox::AcceptRole);
  QPushButton* second = nullptr;
  if (yesNo) {
    second = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
  } else if ((flags & 0x0F) == kMbOkCancel) {
    second = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  }
  // Escape counts as the second button where there is one; a box with OK alone returns kIdOk for
  // it.
  box.setEscapeButton(second ? second : first);
  box.setDefaultButton(second && (flags & 0xF00) == kMbDefButton2 ? second : first);
  box.exec();
  // Only a click on Yes says yes; a box closed any other way says no.
  if (yesNo) return box.clickedButton() == first ? kIdYes : kIdNo;
  // A null second means OK was the sole button, so the answer can only be kIdOk.
  return second && box.clickedButton() == second ? kIdCancel : kIdOk;
}

void DesktopUiServices::Beep() { QApplication::beep(); }

std::optional<QString> DesktopUiServices::FileDialog(const FileDialogRequest& request) {
  return ShowFileDialog(request, QApplication::activeWindow());
}

}  // namespace platform
