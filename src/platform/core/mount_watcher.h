#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// Raises Changed when something is mounted or unmounted in this process's
// mount namespace: the kernel marks the open mount table (mountinfo) with an
// exceptional condition (POLLPRI) on every change, so the event loop wakes
// then and only then; no timer. A table that cannot be opened never raises
// Changed. Lives on the user-interface thread.
class MountWatcher : public QObject {
  Q_OBJECT
 public:
  explicit MountWatcher(const QString& mountInfo = QStringLiteral("/proc/self/mountinfo"),
                        QObject* parent = nullptr);
  ~MountWatcher() override;
  MountWatcher(const MountWatcher&) = delete;
  MountWatcher& operator=(const MountWatcher&) = delete;

  bool IsWatching() const { return fd_ >= 0; }

 signals:
  void Changed();

 private:
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
