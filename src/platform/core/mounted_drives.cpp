/*
 * Keeps the media drives in step with the mounted volumes and remembers their letters in a file.
 * Update reads the table into volumes_; Reassign and Release work on the volumes of that last
 * read, so Update has to come first. All three end in Apply, which assigns letters and hands the
 * drives a new set only when it differs.
 */
#include "platform/core/mounted_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/checked_write.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/mount_table.h"

namespace platform {
namespace {

std::map<QString, QString> ReadStore(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return MediaLetters::FromText(file.read(1 << 20));  // a few lines; a huge file is not ours
}

}  // namespace

// letters_ is read from storePath_, so storePath_ must stay declared before it in the class. The
// drives are not touched until Update, and must outlive this object.
MountedDrives::MountedDrives(Drives& drives, const QString& windowsDirectory, QStringList roots,
                             QString mountInfo, QString diskDirectory)
    : drives_(drives),
      storePath_(QDir(windowsDirectory).filePath(QStringLiteral("media_letters"))),
      roots_(std::move(roots)),
      mountInfo_(std::move(mountInfo)),
      diskDirectory_(std::move(diskDirectory)),
      letters_(ReadStore(storePath_)) {}

bool MountedDrives::Update(const QString& chosen) {
  volumes_ = FindMediaVolumes(ReadMountTable(mountInfo_), roots_, diskDirectory_);
  return Apply(chosen);
}

void MountedDrives::Reassign(const QString& chosen) { Apply(chosen); }

bool MountedDrives::Apply(const QString& chosen) {
  QStringList taken;
  for (const QString& drive : drives_.List())
    if (!drives_.IsMediaDrive(drive)) taken << drive;
  const QString chosenDrive = Drives::DriveOf(chosen);
  // The result of Assign decides only whether to save; whether the drives changed is found by the
  // comparison below.
  if (letters_.Assign(volumes_, taken, chosenDrive)) Save();

  std::map<QString, Drives::MediaDrive> media;
  for (const auto& [letter, held] : letters_.Letters()) media[letter] = {held.root, held.label};
  // Letter, root and label all count, so a new label alone is a change.
  if (media == drives_.MediaDrives()) return false;
  drives_.SetMediaDrives(std::move(media));
  return true;
}

bool MountedDrives::Release(const QString& chosen) {
  // When no letter was given up, the drives are left alone; otherwise Apply must run to pass the
  // loss on to them.
  if (!letters_.Release(Drives::DriveOf(chosen))) return false;
  Apply(chosen);
  return true;
}

void MountedDrives::Save() {
  // The memory of letters is a convenience: where it cannot be written, the
  // drives are still there, only a returning volume may get another letter.
  IgnoreFailure([&] {
    if (!QDir().mkpath(QFileInfo(storePath_).absolutePath()))
      throw Error(kErrPathFileAccess, QStringLiteral("cannot make %1").arg(storePath_));
    WriteFileWhole(storePath_, MediaLetters::ToText(letters_.Remembered()));
  });
}

}  // namespace platform
