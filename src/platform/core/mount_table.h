#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace platform {

// One line of the kernel's mount table (/proc/self/mountinfo, see proc(5)):
//
//   36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw
//
// The paths and the source are kept as the bytes the kernel gives, with its
// octal escapes (\040 for a blank, \011, \012, \134) undone; names on disk
// need not be UTF-8.
struct MountEntry {
  int id = 0;
  int parentId = 0;
  QByteArray root;        // the mounted folder within its file system
  QByteArray mountPoint;  // where it is mounted
  QByteArray fsType;
  QByteArray source;  // "/dev/sdb1", "tmpfs", "none" ...
};

// The entries of a mountinfo text in its order (a later entry on the same
// mount point lies over an earlier one). A line that lacks a field, has no
// "-" separator or whose numbers are not numbers is skipped; nothing throws.
std::vector<MountEntry> ParseMountInfo(QByteArrayView text);

// A field of the table with the kernel's octal escapes undone; a backslash
// that is not followed by three octal digits stays as it is.
QByteArray UnescapeMountField(QByteArrayView field);

// The mount table of this process's mount namespace; empty when it cannot be
// read.
std::vector<MountEntry> ReadMountTable(const QString& path = QStringLiteral("/proc/self/mountinfo"));

}  // namespace platform
