#pragma once

#include <QString>

#include "platform/core/base/responsive_wait.h"

class QWidget;

namespace platform {

class FileCopy;

// The wait of a long copy. Run performs copy.CopyBytes on a worker thread
// while the window goes on painting and answering. Once the copy has taken
// showAfterMs, a small window over owner shows the file's name, a bar of the
// bytes done and "ｷｬﾝｾﾙ"; Cancel (or Escape, or closing that window) stops
// the copy. From its making until it goes, the clicks, keys and drops meant
// for any other (not modal) window wait their turn, and so do the program's
// own events (an EventHold, KeepInputInOrder); they are handled in order once
// it goes: let it live for the whole command.
//
// On the user-interface thread only.
class CopyProgress {
 public:
  CopyProgress(QString name, QWidget* owner, int showAfterMs = 500);
  ~CopyProgress();
  CopyProgress(const CopyProgress&) = delete;
  CopyProgress& operator=(const CopyProgress&) = delete;

  // True when the bytes are all copied, false when the user cancelled (the
  // caller then drops the copy, and nothing of it stays). Rethrows the
  // platform::Error of a failed copy.
  bool Run(FileCopy& copy);

 private:
  QString name_;
  QWidget* owner_;
  int showAfterMs_;
  EventHold hold_;
};

}  // namespace platform
