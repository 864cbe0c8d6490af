#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One line of /proc/self/mountinfo (proc(5)): where a file system is mounted
// and from what.
struct Mount {
  QString mountPoint;  // octal escapes (\040 for a blank) undone
  QString source;      // the device or what stands in its place ("tmpfs")
  QString fsType;
};

// The mounts of a mountinfo text, in its order. A line that does not have
// the fields of the format is skipped; nothing in the text can make it fail.
QList<Mount> ParseMountInfo(const QByteArray& text);

// A mounted volume the drive list may show: a mount on one of the base
// folders or on a folder right in one.
struct MediaVolume {
  QString mountPoint;
  QString identity;  // "uuid:…", else "label:…", else "name:" and the mount point's name
};

// The media among the mounts, each once (the last mount on a mount point
// counts). The bases are /media/$USER, /run/media/$USER and /mnt on a real
// desktop. The identity comes from /dev/disk/by-uuid and /dev/disk/by-label
// where they name the mount's device.
QList<MediaVolume> MediaVolumes(const QList<Mount>& mounts, const QStringList& bases,
                                const QString& devDisk = QStringLiteral("/dev/disk"));

// /media/$USER, /run/media/$USER and /mnt.
QStringList DefaultMediaBases();

}  // namespace platform
