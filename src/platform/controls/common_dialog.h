#pragma once

#include <QString>
#include <optional>

namespace platform {

class Drives;
class UiServices;

// The common file dialog control: its settings stay set between uses, and
// setting Action shows the dialog (1 open, 2 save as). Paths are DOS paths:
// InitDir is the folder shown first (the working directory when empty or
// unreachable), FileName the name proposed and, after OK, the full DOS path
// of the file chosen. Filter is "description|pattern|..." (FilterIndex
// counts its pairs from 1), Flags the classic option flags
// (platform/ui/file_dialog_request.h).
//
// Cancelling raises error 32755 when CancelError is on and changes nothing
// otherwise. A file chosen outside every mapped drive cannot be named as a
// DOS path: error 76. The control has no window of its own and takes no focus.
class CommonDialog {
 public:
  enum ActionNumber : int { kActionOpen = 1, kActionSaveAs = 2 };

  // One use of the dialog as the program's commands make it. The title and
  // the first folder are left as the last use set them where not given.
  struct Use {
    int action = kActionOpen;
    std::optional<QString> title;
    QString filter;
    int flags = 0;
    std::optional<QString> initDir;
    QString fileName;
  };

  CommonDialog(UiServices& ui, Drives& drives) : ui_(ui), drives_(drives) {}

  // Sets what the use gives, turns CancelError on and shows the dialog.
  // Returns the DOS path chosen; nothing when the user cancelled or chose no
  // name. Any other failure throws as SetAction does.
  std::optional<QString> Choose(const Use& use);

  QString DialogTitle() const { return title_; }
  void SetDialogTitle(const QString& title) { title_ = title; }
  QString Filter() const { return filter_; }
  void SetFilter(const QString& filter) { filter_ = filter; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  QString InitDir() const { return initDir_; }
  void SetInitDir(const QString& dir) { initDir_ = dir; }
  QString FileName() const { return fileName_; }
  void SetFileName(const QString& name) { fileName_ = name; }
  int Flags() const { return flags_; }
  void SetFlags(int flags) { flags_ = flags; }
  bool CancelError() const { return cancelError_; }
  void SetCancelError(bool on) { cancelError_ = on; }

  // Shows the dialog modally; returns when it is closed. Throws
  // platform::Error as described above; 380 for an unknown action.
  void SetAction(int action);

 private:
  UiServices& ui_;
  Drives& drives_;
  QString title_;
  QString filter_;
  int filterIndex_ = 1;
  QString initDir_;
  QString fileName_;
  int flags_ = 0;
  bool cancelError_ = false;
};

}  // namespace platform
