/*
 * Picks out of a parsed mount table the mounts that can serve as media drives, and gives each a
 * key and a label. FindMediaVolumes keeps the last entry on each mount point under the roots, then
 * walks the points in path order to drop placeholders and nested mounts. Identify takes each one
 * left and matches its device against udev's links. No state is kept between calls.
 */
#include "platform/core/media_volumes.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace platform {
namespace {

// The character after the folder must be a slash: "/mnt" covers "/mnt/usb" (path[4] is '/') but
// not "/mntx". The index is in range, as a path that starts with the folder and differs from it is
// longer.
bool IsAtOrBelow(const QString& path, const QString& folder) {
  if (folder == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
  return path == folder || (path.startsWith(folder) && path[folder.size()] == QLatin1Char('/'));
}

QString UserName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
    return QFile::decodeName(pw->pw_name);
  return qEnvironmentVariable("USER");
}

// udev writes a blank in a label as \x20 (and every byte it will not put in a
// file name the same way).
QString DecodeUdevName(const QString& name) {
  QByteArray bytes = QFile::encodeName(name), out;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    bool ok = false;
    // In "MY\x20DISK" the escape at i = 2 gives "20", so 32, a blank; i then moves on to the "D".
    // Without two hex digits ok stays false and the backslash is copied as it is.
    const int value = i + 3 < bytes.size() && bytes[i] == '\\' && bytes[i + 1] == 'x'
                          ? bytes.mid(i + 2, 2).toInt(&ok, 16)
                          : 0;
    if (ok) {
      out.append(static_cast<char>(value));
      i += 3;
    } else {
      out.append(bytes[i]);
    }
  }
  return QString::fromUtf8(out);
}

// The name under which kind ("by-uuid", "by-label") links to the device.
QString NameOfDevice(const QString& diskDirectory, const char* kind, const QString& device) {
  // The links lead to device nodes, which QDir::Files alone would leave out; QDir::System lets
  // them in.
  const QFileInfoList links =
      QDir(diskDirectory + QLatin1Char('/') + QLatin1String(kind)).entryInfoList(QDir::System | QDir::Files);
  for (const QFileInfo& link : links)
    if (link.isSymLink() && link.canonicalFilePath() == device) return DecodeUdevName(link.fileName());
  return {};
}

MediaVolume Identify(const QString& mountPoint, const MountEntry& entry, const QString& diskDirectory) {
  MediaVolume volume{mountPoint, {}, QFileInfo(mountPoint).fileName()};
  const QString source = QFile::decodeName(entry.source);
  const QString device =
      source.startsWith(QLatin1Char('/')) ? QFileInfo(source).canonicalFilePath() : QString();
  // An empty device must not be looked up: a dangling link has an empty canonical path too and
  // would match it.
  if (!device.isEmpty()) {
    if (const QString label = NameOfDevice(diskDirectory, "by-label", device); !label.isEmpty())
      volume.label = label;
    if (const QString uuid = NameOfDevice(diskDirectory, "by-uuid", device); !uuid.isEmpty())
      volume.key = QStringLiteral("UUID=") + uuid;
  }
  // Comes after the label lookup, so that the key takes the udev label where there is one and the
  // folder's name otherwise.
  if (volume.key.isEmpty()) volume.key = QStringLiteral("LABEL=") + volume.label;
  return volume;
}

}  // namespace

QStringList MediaRoots() {
  if (qEnvironmentVariableIsSet("QUORVIN_MEDIA_ROOTS"))
    return qEnvironmentVariable("QUORVIN_MEDIA_ROOTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  const QString user = UserName();
  QStringList roots;
  // An empty name would make the root all of /media, with the mounts of other users.
  if (!user.isEmpty() && !user.contains(QLatin1Char('/')))
    roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
  roots << QStringLiteral("/mnt");
  return roots;
}

std::vector<MediaVolume> FindMediaVolumes(const std::vector<MountEntry>& table, const QStringList& roots,
                                          const QString& diskDirectory) {
  QStringList cleanRoots;
  // A root left as "/mnt/" would match nothing below it, since IsAtOrBelow expects the slash right
  // after the folder.
  for (const QString& root : roots) cleanRoots << QDir::cleanPath(root);

  std::map<QString, const MountEntry*> top;  // mount point -> the last entry on it
  for (const MountEntry& entry : table) {
    const QString point = QDir::cleanPath(QFile::decodeName(entry.mountPoint));
    if (!point.startsWith(QLatin1Char('/'))) continue;
    if (std::none_of(cleanRoots.begin(), cleanRoots.end(),
                     [&](const QString& root) { return IsAtOrBelow(point, root); }))
      continue;
    top[point] = &entry;  // a mount over an earlier one on the same point hides it
  }

  std::vector<MediaVolume> volumes;
  for (const auto& [mountPoint, entry] : top) {  // in path order: a folder before the folders in it
    const QString& point = mountPoint;           // (a lambda cannot name a structured binding in C++20)
    // Checked only now, so that a file system mounted over the placeholder has already replaced it
    // in the map. A skipped placeholder does not enter volumes, so mounts below it are still
    // listed.
    if (entry->fsType == "autofs") continue;
    if (std::any_of(volumes.begin(), volumes.end(),
                    [&](const MediaVolume& outer) { return IsAtOrBelow(point, outer.mountPoint); }))
      continue;
    volumes.push_back(Identify(point, *entry, diskDirectory));
  }
  return volumes;
}

}  // namespace platform
