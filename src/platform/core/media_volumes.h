#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/core/mount_table.h"

namespace platform {

// A volume mounted where removable media go (a USB stick, a card, an ISO
// image mounted by udisksctl), as a candidate for a drive letter.
struct MediaVolume {
  QString mountPoint;
  // Who the volume is, to give it the same letter next time: "UUID=..." where
  // the system names the file system's UUID, else "LABEL=..." with its label,
  // else "LABEL=" and the name of the folder it is mounted on (udisks names
  // that folder after the label, or the UUID when there is none).
  QString key;
  QString label;  // shown beside the letter
};

// Where removable media are mounted: /media/$USER, /run/media/$USER and /mnt.
// The variable QUORVIN_MEDIA_ROOTS, a list of folders separated by ":",
// replaces them (for tests and unusual set-ups).
QStringList MediaRoots();

// The mounts of the table that lie on a root or below one, one for each mount
// point (the one on top), in the order of their mount points. A mount inside
// another of them is part of that one and not listed; automount placeholders
// (autofs) are not volumes. diskDirectory holds udev's by-uuid and by-label
// links to the devices.
std::vector<MediaVolume> FindMediaVolumes(const std::vector<MountEntry>& table, const QStringList& roots,
                                          const QString& diskDirectory = QStringLiteral("/dev/disk"));

}  // namespace platform
