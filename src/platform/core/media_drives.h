#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <map>

#include "platform/core/mount_table.h"

namespace platform {

class Drives;

// Mounted media as drives (extra drives of Drives): each volume mounted at or
// below a base folder (a USB stick under /media/$USER) gets a drive letter
// while it is mounted, shown with its folder's name (its label). The same
// volume gets the same letter the next time, remembered by its identity in
// the Windows directory's Media.INI, beside the drive map: [Media]
// identity=letter and [Letters] letter=identity, so that a letter another
// volume remembers is taken only when no other is free. A letter the drive
// map holds is never taken. A volume unmounted leaves its letter not ready
// (like a mapped folder that vanished) until Release. UI thread only.
class MediaDrives {
 public:
  MediaDrives(Drives& drives, QString windowsDirectory, QStringList bases = DefaultMediaBases());

  void SetBases(QStringList bases) { bases_ = std::move(bases); }
  // Takes the mounts as they are now; true when a drive came, went or
  // became not ready.
  bool Update(const QList<Mount>& mounts);
  // Frees the letters of the volumes no longer mounted, but keep's; true
  // when one was freed.
  bool Release(const QString& keep);

 private:
  QString ChooseLetter(const QString& identity) const;
  void Remember(const QString& identity, const QString& letter) const;

  Drives& drives_;
  QString windowsDirectory_;
  QStringList bases_;
  struct Held {
    QString letter;
    QString mountPoint;  // empty once unmounted
  };
  std::map<QString, Held> held_;  // by identity
};

}  // namespace platform
