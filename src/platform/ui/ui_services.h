#pragma once

#include <QString>
#include <optional>

#include "platform/ui/file_dialog_request.h"

class QWidget;

namespace platform {

// Message-box flags and results of the classic API the logic is written in.
enum MessageBoxFlags : int {
  kMbOk = 0,
  kMbOkCancel = 1,
  kMbYesNo = 4,
  kMbIconExclamation = 48,
  kMbDefButton2 = 256,  // the second button (Cancel, No) is the default
};
enum MessageBoxResult : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// What the logic asks of the desktop besides its own controls: the modal
// message box, the warning beep and the modal file dialog. The logic gets one instance from its
// owner, so tests can see and answer what would be shown.
class UiServices {
 public:
  virtual ~UiServices() = default;
  // Shows a modal box; returns kIdOk or kIdCancel, or for kMbYesNo kIdYes or
  // kIdNo (Escape and closing the box give No).
  virtual int MsgBox(const QString& text, int flags, const QString& title) = 0;
  virtual void Beep() = 0;
  // Shows a modal file dialog; returns the host path chosen, or nothing when
  // the user cancelled.
  virtual std::optional<QString> FileDialog(const FileDialogRequest& request) = 0;

  // The failure branch of the file and settings commands: the warning beep,
  // then the text in a box titled "エラー" with the exclamation icon and OK.
  void ErrorBox(const QString& text) {
    Beep();
    MsgBox(text, kMbIconExclamation | kMbOk, QStringLiteral("エラー"));
  }

  // Asked where no Trash can take a file a command would delete or replace:
  // Yes and No, No the default. True only when the user answers Yes.
  bool ConfirmDeleteWithoutTrash() {
    return MsgBox(QStringLiteral("ごみ箱に移動できません。完全に削除しますか？"),
                  kMbIconExclamation | kMbYesNo | kMbDefButton2, QStringLiteral("確認")) == kIdYes;
  }
};

// The real thing: a QMessageBox with Japanese button texts, the desktop bell
// and the toolkit's own file dialog.
class DesktopUiServices : public UiServices {
 public:
  int MsgBox(const QString& text, int flags, const QString& title) override;
  void Beep() override;
  std::optional<QString> FileDialog(const FileDialogRequest& request) override;
};

}  // namespace platform
