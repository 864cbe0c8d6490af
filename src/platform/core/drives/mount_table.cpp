#include "platform/core/drives/mount_table.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/core/files/host_name.h"

namespace platform {
namespace {

// \ooo to its byte, as the kernel writes a blank, tab, line break and "\".
QByteArray Unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const auto isOctal = [&](qsizetype at) {
      return at < field.size() && field[at] >= '0' && field[at] <= '7';
    };
    if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      if (value <= 0xff) {
        out.append(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return out;
}

// The base itself (a disk mounted on /mnt) or a folder right in it
// (/media/$USER/LABEL, /mnt/usb), as desktops and fstab mount media; mounts
// deeper down belong to something else.
bool AtOrJustBelow(const QString& path, const QString& base) {
  return path == base || (!base.endsWith(u'/') && QFileInfo(path).path() == base);
}

// The name of the link in folder that points at the device, percent-encoded.
QString LinkNaming(const QString& folder, const QString& device) {
  const QString target = QFileInfo(device).canonicalFilePath();
  if (target.isEmpty()) return {};
  for (const QFileInfo& link : QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    if (link.canonicalFilePath() == target)
      return QString::fromLatin1(QUrl::toPercentEncoding(link.fileName()));
  return {};
}

}  // namespace

QList<Mount> ParseMountInfo(const QByteArray& text) {
  QList<Mount> mounts;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
    if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size()) continue;
    mounts.append({HostPathText(Unescape(fields[4])), HostPathText(Unescape(fields[dash + 2])),
                   HostPathText(Unescape(fields[dash + 1]))});
  }
  return mounts;
}

QList<MediaVolume> MediaVolumes(const QList<Mount>& mounts, const QStringList& bases,
                                const QString& devDisk) {
  QList<MediaVolume> volumes;
  for (const Mount& mount : mounts) {
    const QString point = QDir::cleanPath(mount.mountPoint);
    bool media = false;
    for (const QString& base : bases)
      media = media || (!base.isEmpty() && AtOrJustBelow(point, QDir::cleanPath(base)));
    if (!media) continue;
    QString identity;
    if (mount.source.startsWith(u'/')) {
      if (const QString uuid = LinkNaming(devDisk + QStringLiteral("/by-uuid"), mount.source);
          !uuid.isEmpty())
        identity = QStringLiteral("uuid:") + uuid;
      else if (const QString label = LinkNaming(devDisk + QStringLiteral("/by-label"), mount.source);
               !label.isEmpty())
        identity = QStringLiteral("label:") + label;
    }
    if (identity.isEmpty())
      identity = QStringLiteral("name:") +
                 QString::fromLatin1(HostPathBytes(QFileInfo(point).fileName()).toPercentEncoding());
    volumes.removeIf([&](const MediaVolume& v) { return v.mountPoint == point; });
    volumes.append({point, identity});
  }
  return volumes;
}

QStringList DefaultMediaBases() {
  const QString user = qEnvironmentVariable("USER", QDir::home().dirName());
  return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user, QStringLiteral("/mnt")};
}

}  // namespace platform
