#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/media_letters.h"

namespace platform {

class Drives;

// Mounted media as drives: reads the mount table, gives each medium mounted
// where removable media go (MediaRoots) a letter (MediaLetters) and hands
// the result to the drives. The letter each volume had last is kept in the
// file media_letters beside the drive map, written whole; a failed write
// only loses the memory, never a drive. Everything runs on the
// user-interface thread.
class MountedDrives {
 public:
  MountedDrives(Drives& drives, const QString& windowsDirectory, QStringList roots = MediaRoots(),
                QString mountInfo = QStringLiteral("/proc/self/mountinfo"),
                QString diskDirectory = QStringLiteral("/dev/disk"));

  // Reads the mount table again and gives the drives the media now mounted.
  // chosen: the drive the drive list shows, which stays while its medium is
  // away. True when a media drive came, went, moved or changed its label
  // (most changes of the table, a snap or a bind mount elsewhere, change
  // none).
  bool Update(const QString& chosen);
  // Lets the media drives follow a re-read drive map (a letter the user
  // linked by hand is taken from a medium) without reading the table again.
  void Reassign(const QString& chosen);
  // Another drive was chosen: the drives of media that are away are given up.
  // True when the drives changed.
  bool Release(const QString& chosen);

  const QString& mountInfo() const { return mountInfo_; }
  QString storePath() const { return storePath_; }

 private:
  bool Apply(const QString& chosen);
  void Save();

  Drives& drives_;
  QString storePath_;
  QStringList roots_;
  QString mountInfo_;
  QString diskDirectory_;
  std::vector<MediaVolume> volumes_;  // as the table read last gave them
  MediaLetters letters_;
};

}  // namespace platform
