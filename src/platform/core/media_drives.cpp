/*
 * Keeps the extra drives in step with the mounted volumes. Update first marks held volumes that
 * went away as not ready, then places new or moved ones, trying the letter already held before
 * asking ChooseLetter, and has Remember store a new choice. held_ links the calls: an entry with
 * an empty mountPoint still reserves its letter until the volume returns or Release drops it.
 */
#include "platform/core/media_drives.h"

#include <algorithm>
#include <utility>

#include "platform/core/drives.h"
#include "platform/core/profile_file.h"

namespace platform {
namespace {

const QString kFile = QStringLiteral("Media.INI");
const QString kMedia = QStringLiteral("Media");
const QString kLetters = QStringLiteral("Letters");

}  // namespace

// drives is kept by reference, so it must outlive this object.
MediaDrives::MediaDrives(Drives& drives, QString windowsDirectory, QStringList bases)
    : drives_(drives), windowsDirectory_(std::move(windowsDirectory)), bases_(std::move(bases)) {}

bool MediaDrives::Update(const QList<Mount>& mounts) {
  const QList<MediaVolume> volumes = MediaVolumes(mounts, bases_);
  bool changed = false;
  for (auto& entry : held_) {
    const QString& identity = entry.first;
    Held& held = entry.second;
    const bool mounted = std::any_of(volumes.begin(), volumes.end(), [&](const MediaVolume& v) {
      // Both must match: a volume remounted elsewhere is marked not ready here, then gets its
      // letter back with the new path in the second loop.
      return v.identity == identity && v.mountPoint == held.mountPoint;
    });
    // An empty mount point was cleared by an earlier Update, so it is not reported as a change
    // again.
    if (mounted || held.mountPoint.isEmpty()) continue;
    held.mountPoint.clear();
    drives_.SetExtraDrive(held.letter, QString());  // not ready
    changed = true;
  }
  for (const MediaVolume& volume : volumes) {
    auto it = held_.find(volume.identity);
    if (it != held_.end() && it->second.mountPoint == volume.mountPoint) continue;
    // Mounted again on its letter, if the map has not taken it meanwhile.
    if (it != held_.end() && drives_.SetExtraDrive(it->second.letter, volume.mountPoint)) {
      it->second.mountPoint = volume.mountPoint;
      changed = true;
      continue;
    }
    // Dropped before choosing anew, so that a volume finding no letter does not go on holding the
    // refused one.
    if (it != held_.end()) held_.erase(it);
    const QString letter = ChooseLetter(volume.identity);
    // Nothing is recorded on failure, so the next Update tries this volume again.
    if (letter.isEmpty() || !drives_.SetExtraDrive(letter, volume.mountPoint)) continue;  // no letter free
    held_[volume.identity] = {letter, volume.mountPoint};
    Remember(volume.identity, letter);
    changed = true;
  }
  return changed;
}

bool MediaDrives::Release(const QString& keep) {
  bool released = false;
  for (auto it = held_.begin(); it != held_.end();) {
    // Only entries of unmounted volumes qualify, so a mounted one keeps its letter. Media.INI is
    // left alone, and the volume can still ask for the same letter later.
    if (it->second.mountPoint.isEmpty() && it->second.letter != Drives::DriveOf(keep)) {
      drives_.RemoveExtraDrive(it->second.letter);
      it = held_.erase(it);
      released = true;
    } else {
      ++it;
    }
  }
  return released;
}

QString MediaDrives::ChooseLetter(const QString& identity) const {
  const ProfileFiles profile(windowsDirectory_);
  const QString remembered = Drives::DriveOf(profile.ReadValue(kMedia, identity, kFile).value_or(QString()));
  if (!remembered.isEmpty() && !drives_.IsMapped(remembered)) return remembered;
  QStringList others;  // letters other volumes come back to
  for (char letter = 'd'; letter <= 'z'; ++letter) {
    const QString drive = QLatin1Char(letter) + QStringLiteral(":");
    const std::optional<QString> owner = profile.ReadValue(kLetters, drive, kFile);
    // If f: is recorded for another volume, it joins the list that FreeLetter is given.
    if (owner && *owner != identity) others.append(drive);
  }
  return drives_.FreeLetter(others);
}

// A failure to write leaves the letter for this run only.
void MediaDrives::Remember(const QString& identity, const QString& letter) const {
  ProfileFiles profile(windowsDirectory_);
  std::optional<ProfileEdit> edit = profile.BeginEdit(kFile);
  if (!edit) return;
  const std::optional<QString> before = profile.ReadValue(kMedia, identity, kFile);
  // When a volume moves from e: to f:, the old entry for e: would otherwise go on naming it.
  if (before && *before != letter) edit->Write(kLetters, *before, QString());
  // Commit is reached only when both directions were written, since [Media] and [Letters] have to
  // agree.
  if (edit->Write(kMedia, identity, letter) && edit->Write(kLetters, letter, identity))
    static_cast<void>(edit->Commit());
}

}  // namespace platform
