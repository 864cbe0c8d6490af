#pragma once

#include <QtGlobal>

namespace platform {

// Work another thread does, as the user-interface thread that waits for it
// sees it (WaitWithProgress in platform/controls). The working thread calls
// WakeResponsiveWait once Finished has become true.
class BackgroundWork {
 public:
  virtual ~BackgroundWork() = default;

  virtual bool Finished() const = 0;
  // How far it is: units done (bytes, names), of Total(); a Total() below 0
  // is not known beforehand.
  virtual qint64 Done() const = 0;
  virtual qint64 Total() const = 0;
  // Asks it to stop: it finishes soon after, leaving nothing of itself.
  virtual void Cancel() = 0;
};

}  // namespace platform
