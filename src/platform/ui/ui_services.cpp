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
  if ((flags & 0x70) == kMbIconExclamation) box.setIcon(QMessageBox::Warning);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* cancel = nullptr;
  if ((flags & 0x0F) == kMbOkCancel) {
    cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
  } else {
    box.setEscapeButton(ok);
  }
  box.setDefaultButton(ok);
  box.exec();
  return box.clickedButton() == cancel && cancel ? kIdCancel : kIdOk;
}

void DesktopUiServices::Beep() { QApplication::beep(); }

std::optional<QString> DesktopUiServices::FileDialog(const FileDialogRequest& request) {
  return ShowFileDialog(request, QApplication::activeWindow());
}

}  // namespace platform
