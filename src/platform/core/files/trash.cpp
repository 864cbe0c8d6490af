/*
 * Puts a file into a desktop trash by a rename, or deletes it outright. MoveToTrash picks a trash
 * on the file's own device, reserves a name there by creating the info record, then renames the
 * file into "files". The record has to come first, since creating it is what claims the name.
 * Having no usable trash or no reservable name ends as kNoTrash; a file that cannot be examined or
 * moved ends in Fail, which throws.
 */
#include "platform/core/files/trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/core/base/error.h"
#include "platform/core/files/host_file.h"
#include "platform/core/files/host_name.h"

namespace platform {
namespace {

QByteArray Encode(const QString& path) { return HostPathBytes(path); }

// Looks at a link itself, not its target, so a symbolic link is trashed or deleted as a link. On
// failure errno still tells why, and callers hand it to Fail.
std::optional<struct stat> Lstat(const QString& path) {
  struct stat st {};
  if (::lstat(Encode(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

// The device of a path that may not exist yet: that of its nearest ancestor.
dev_t DeviceOfNearest(QString path) {
  for (;;) {
    struct stat st {};
    // stat follows links, so a data directory that is a link counts as lying on the device it
    // points to.
    if (::stat(Encode(path).constData(), &st) == 0) return st.st_dev;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path) return 0;
    path = parent;
  }
}

// The top directory of the file system that holds dir.
QString TopDirectoryOf(QString dir, dev_t device) {
  for (;;) {
    const QString parent = QFileInfo(dir).absolutePath();
    struct stat st {};
    // A mount point is where the parent's device differs: from /media/stick/a, with a volume
    // mounted at /media/stick, the climb stops at /media/stick because /media lies elsewhere.
    if (parent == dir || ::stat(Encode(parent).constData(), &st) != 0 || st.st_dev != device) return dir;
    dir = parent;
  }
}

QString HomeTrash() {
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) dataHome = QDir::homePath() + "/.local/share";
  return QDir::cleanPath(dataHome + "/Trash");
}

// A real directory of ours (not a link someone put in our way), made if missing.
bool EnsurePrivateDirectory(const QString& path) {
  // EEXIST only says that something has this name; the checks below decide whether it will do.
  // mkdir makes one level, so the parent must exist already.
  if (::mkdir(Encode(path).constData(), 0700) != 0 && errno != EEXIST) return false;
  const auto st = Lstat(path);
  return st && S_ISDIR(st->st_mode) && st->st_uid == ::geteuid() &&
         ::access(Encode(path).constData(), W_OK | X_OK) == 0;
}

bool EnsureTrash(const QString& trash) {
  return EnsurePrivateDirectory(trash) && EnsurePrivateDirectory(trash + "/files") &&
         EnsurePrivateDirectory(trash + "/info");
}

struct Trash {
  QString dir;
  QString topDir;  // empty for the home trash, whose info holds absolute paths
};

std::optional<Trash> UsableTrashFor(const QString& hostPath, dev_t device) {
  const QString home = HomeTrash();
  // A rename cannot cross file systems, so the home trash serves only files on its own device. If
  // it cannot be set up, the search goes on at the top directory.
  if (DeviceOfNearest(home) == device) {
    if (QDir().mkpath(QFileInfo(home).absolutePath()) && EnsureTrash(home)) return Trash{home, {}};
  }
  const QString top = TopDirectoryOf(QFileInfo(hostPath).absolutePath(), device);
  const QString uid = QString::number(::geteuid());
  const QString admin = top + "/.Trash";
  // The sticky bit keeps users from renaming or removing each other's entries in a shared
  // directory. A .Trash without it, or one that is a link, is passed over for .Trash-$uid.
  if (const auto st = Lstat(admin); st && S_ISDIR(st->st_mode) && (st->st_mode & S_ISVTX)) {
    if (EnsureTrash(admin + u'/' + uid)) return Trash{admin + u'/' + uid, top};
  }
  if (EnsureTrash(top + "/.Trash-" + uid)) return Trash{top + "/.Trash-" + uid, top};
  return std::nullopt;
}

QByteArray TrashInfo(const QString& hostPath, const Trash& trash) {
  QString recorded = hostPath;
  // A path relative to the top directory stays right when the volume is mounted elsewhere:
  // /media/stick/a/b.txt is recorded as a/b.txt.
  if (!trash.topDir.isEmpty()) recorded = QDir(trash.topDir).relativeFilePath(hostPath);
  // The host bytes are what gets percent-encoded, so names that are not UTF-8 survive and a line
  // break cannot split the record. The 19 characters kept are the date and time to the second.
  return "[Trash Info]\nPath=" + Encode(recorded).toPercentEncoding("/") +
         "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + "\n";
}

// Creates the .trashinfo under a name not yet taken; returns the name. A
// name too long to carry ".trashinfo" is cut: the info keeps the original.
std::optional<QString> ReserveName(const QString& hostPath, const Trash& trash, const QByteArray& info) {
  const QString base = QFileInfo(hostPath).fileName();
  const qsizetype infoSuffix = qstrlen(".trashinfo");
  for (int i = 1; i < 10000; ++i) {
    // The first try is the bare name, then report.txt.2, report.txt.3 and so on.
    const QString number = i == 1 ? QString() : QStringLiteral(".%1").arg(i);
    const QString name = NameFittingWith(base, number.size() + infoSuffix) + number;
    if (Lstat(trash.dir + "/files/" + name)) continue;  // a file left without its info
    // O_EXCL makes checking and claiming one step, so two programs trashing the same name at once
    // cannot both get it.
    const int fd = ::open(Encode(trash.dir + "/info/" + name + ".trashinfo").constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    const bool written = ::write(fd, info.constData(), static_cast<size_t>(info.size())) == info.size();
    // A record counts only when written whole and closed without error; otherwise it is removed
    // and no name is reserved.
    if (::close(fd) == 0 && written) return name;
    ::unlink(Encode(trash.dir + "/info/" + name + ".trashinfo").constData());
    return std::nullopt;
  }
  return std::nullopt;
}

[[noreturn]] void Fail(int err, const QString& path) {
  throw Error(ErrorNumberOfErrno(err),
              QStringLiteral("Cannot remove %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
}

}  // namespace

void DeleteWithoutTrash(const QString& path) {
  const QString hostPath = QFileInfo(path).absoluteFilePath();
  const auto st = Lstat(hostPath);
  if (!st) Fail(errno, hostPath);
  // rmdir refuses a directory that still has entries, so a full one ends in Fail with its contents
  // untouched.
  const int rc =
      S_ISDIR(st->st_mode) ? ::rmdir(Encode(hostPath).constData()) : ::unlink(Encode(hostPath).constData());
  if (rc != 0) Fail(errno, hostPath);
}

TrashOutcome MoveToTrash(const QString& path) {
  const QString hostPath = QFileInfo(path).absoluteFilePath();
  const auto st = Lstat(hostPath);
  if (!st) Fail(errno, hostPath);
  // The folder must let the file go before any trash is made for it.
  if (::access(Encode(QFileInfo(hostPath).absolutePath()).constData(), W_OK | X_OK) != 0)
    Fail(errno, hostPath);

  const auto trash = UsableTrashFor(hostPath, st->st_dev);
  if (!trash) return TrashOutcome::kNoTrash;
  const auto name = ReserveName(hostPath, *trash, TrashInfo(hostPath, *trash));
  if (!name) return TrashOutcome::kNoTrash;

  const QByteArray to = Encode(trash->dir + "/files/" + *name);
  // RENAME_NOREPLACE makes the move fail, not overwrite, if something took the name in "files"
  // after ReserveName looked.
  if (::renameat2(AT_FDCWD, Encode(hostPath).constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
    return TrashOutcome::kTrashed;
  // Saved first because the unlink that takes back the record may change errno.
  const int err = errno;
  ::unlink(Encode(trash->dir + "/info/" + *name + ".trashinfo").constData());
  Fail(err, hostPath);
}

}  // namespace platform
