#pragma once

#include <QString>

class QWidget;

namespace platform {

class BackgroundWork;

// What a progress window says: its title, the name of what is worked on,
// and, for work whose size is not known beforehand, how the count of what
// is done reads ("%L1 個").
struct ProgressText {
  QString title;
  QString name;
  QString countFormat;
};

// Waits on the user-interface thread for work another thread does, while
// the window goes on painting and answering. Once the work has taken
// showAfterMs, a small window over owner shows the name, a bar (of Total(),
// or moving with the count beside it where no total is known) and
// "ｷｬﾝｾﾙ"; Cancel, Escape or closing that window call work.Cancel() and end
// the wait at once. Clicks and keys meant for other windows wait meanwhile
// and are handled in their order afterwards. Returns false when the user
// cancelled. objectName names the window, for those who look for it.
bool WaitWithProgress(BackgroundWork& work, const ProgressText& text, QWidget* owner, int showAfterMs,
                      const QString& objectName);

}  // namespace platform
