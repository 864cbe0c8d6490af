#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "platform/core/mount_table.h"

class QSocketNotifier;

namespace platform {

// Follows the mount table: /proc/self/mountinfo signals POLLPRI whenever a
// mount comes or goes in the process's mount namespace, and Change is raised
// then; no timer asks in between. Where the table cannot be opened, nothing
// is ever raised and Mounts is empty. UI thread only.
class MountWatcher : public QObject {
  Q_OBJECT
 public:
  explicit MountWatcher(const QString& path = QStringLiteral("/proc/self/mountinfo"));
  ~MountWatcher() override;
  MountWatcher(const MountWatcher&) = delete;
  MountWatcher& operator=(const MountWatcher&) = delete;

  // The table as it is now.
  QList<Mount> Mounts() const;

 signals:
  void Change();

 private:
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
