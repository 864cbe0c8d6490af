/*
 * Translates between DOS paths and host paths over a map of drive letters to host roots, and keeps
 * a current directory per drive. A DOS path goes through Resolve, which matches its names against
 * the disk one folder at a time and carries the host and the shown spelling side by side; HostOf
 * and DosOf join one or the other. DosPath goes the opposite way, from the longest root that holds
 * a host path. roots_ merges the map with the extra drives and keeps at least one drive once
 * ReadMap has run, which the fallbacks to its first entry rely on.
 */
#include "platform/core/drives/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/core/base/error.h"
#include "platform/core/files/file_pattern.h"
#include "platform/core/files/host_directory.h"
#include "platform/core/files/host_file.h"
#include "platform/core/files/host_name.h"

namespace platform {
namespace {

const QChar kBackslash(QLatin1Char('\\'));

bool IsSeparator(QChar c) { return c == kBackslash || c == QLatin1Char('/'); }

QStringList SplitDosNames(const QString& text) {
  QStringList names;
  qsizetype start = 0;
  // Runs one step past the end so that the last name is closed like the others. Empty names are
  // dropped: "\doc\\a.txt" gives "doc" and "a.txt".
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsSeparator(text[i])) continue;
    if (i > start) names.append(text.mid(start, i - start));
    start = i + 1;
  }
  return names;
}

QString JoinHost(const QString& root, const QStringList& names) {
  if (names.isEmpty()) return root;
  // cleanPath takes out the doubled slash that the root "/" would leave: "/" and "doc" give
  // "/doc".
  return QDir::cleanPath(root + QLatin1Char('/') + names.join(QLatin1Char('/')));
}

bool ExistsOnDisk(const QString& hostPath) {
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link whose target is missing still counts as
  // existing.
  return ::lstat(HostPathBytes(hostPath).constData(), &st) == 0;
}

bool IsHostDirectory(const QString& hostPath) {
  struct stat st {};
  // stat follows links, so a link to a directory passes as one.
  return ::stat(HostPathBytes(hostPath).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MayEnter(const QString& hostDir, int mode) {
  return ::access(HostPathBytes(hostDir).constData(), mode) == 0;
}

bool ChangeWorkingDirectory(const QString& hostDir) {
  return ::chdir(HostPathBytes(hostDir).constData()) == 0;
}

// An Error while reading counts as an empty folder, so the lookups by name fall back to the name
// they were given.
std::vector<HostEntry> EntriesOf(const QString& hostDir) {
  try {
    return ReadHostDirectory(hostDir, EntryKinds::kBoth);
  } catch (const Error&) {
    return {};  // a folder that does not exist yet holds no entry
  }
}

// The name the lists show for the entry of hostDir stored as hostName.
QString ShownName(const QString& hostDir, const QString& hostName) {
  // Spares reading the folder, which DosPath would otherwise do for every name of a path.
  if (IsPlainHostText(hostName)) return hostName;
  for (const HostEntry& e : EntriesOf(hostDir))
    if (e.hostName == hostName) return e.name;
  return hostName;
}

struct Spelling {
  QString host, dos;
};

// The entry of hostDir that a DOS name names: the one stored with exactly
// those bytes (a name as the lists show it, the bytes of its UTF-8 and of its
// escapes), else the one shown so, else the first (in byte order) shown so
// without regard to case, else the name as given.
Spelling DiskSpelling(const QString& hostDir, const QString& name) {
  const QString given = HostPathText(HostPathBytes(name));
  // The exact bytes are tried first: that takes one lstat, and the folder is listed only when it
  // fails or the shown name may differ.
  if (ExistsOnDisk(JoinHost(hostDir, {given})))
    return {given, given == name && IsPlainHostText(name) ? name : ShownName(hostDir, given)};
  // Points into entries, which therefore has to stay alive until the return.
  const HostEntry* best = nullptr;
  const std::vector<HostEntry> entries = EntriesOf(hostDir);
  for (const HostEntry& e : entries) {
    if (e.name == name) return {e.hostName, e.name};
    // The smallest name wins, whatever order the entries come in: for "readme", "README" is taken
    // before "Readme".
    if (e.name.compare(name, Qt::CaseInsensitive) == 0 && (!best || e.name < best->name)) best = &e;
  }
  return best ? Spelling{best->hostName, best->name} : Spelling{given, given};
}

// The part of path below root, or a null string when path is not below it.
QString Below(const QString& path, const QString& root) {
  // Empty but not null: the path is the root itself. DosPath tells this from "not below" with
  // isNull.
  if (path == root) return QStringLiteral("");
  // This root already ends in its slash, so the test for a slash after the root would fail for it.
  if (root == QLatin1String("/")) return path.mid(1);
  // The slash has to follow the root, or "/media/ab" would count as below "/media/a".
  if (path.startsWith(root) && path.size() > root.size() && path[root.size()] == QLatin1Char('/'))
    return path.mid(root.size() + 1);
  return {};
}

}  // namespace

Drives::Drives(const QString& windowsDirectory)
    : mapDir_(QDir(windowsDirectory).filePath(QStringLiteral("dosdevices"))) {
  // Has to come first: the default drive and the search for the working directory's drive both
  // read roots_.
  ReadMap();
  currentDrive_ = roots_.begin()->first;
  const QString start = NearestDosPath(HostWorkingDirectory());
  if (start.isEmpty()) return;
  try {
    const Resolved r = Resolve(start);
    currentDrive_ = r.drive;
    currentDirs_[r.drive] = r.names;
  } catch (const Error&) {
    // The working directory's drive is not ready: start at the first drive.
  }
}

void Drives::ReadMap() {
  roots_.clear();
  // QDir lists a link with a missing target only with the System filter; without it such a drive
  // would vanish instead of staying mapped but not ready.
  const QFileInfoList links = QDir(mapDir_).entryInfoList(
      QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& link : links) {
    const QString drive = DriveOf(link.fileName());
    // DriveOf looks at the first two characters only, so the length keeps out names such as "d::"
    // or "c:old".
    if (drive.isEmpty() || link.fileName().size() != 2) continue;
    if (link.isSymLink())
      roots_[drive] = HostLinkTarget(link.absoluteFilePath());
    else if (link.isDir())
      roots_[drive] = QDir::cleanPath(link.absoluteFilePath());
  }
  if (roots_.empty()) roots_[QStringLiteral("c:")] = QStringLiteral("/");
  for (auto it = extraRoots_.begin(); it != extraRoots_.end();) {
    // emplace leaves a letter the map holds as it is and reports false; the extra drive is then
    // forgotten, and does not come back if the link goes later.
    if (roots_.emplace(it->first, it->second).second) {
      ++it;
      continue;
    }
    removable_.erase(it->first);
    it = extraRoots_.erase(it);
  }
}

QString Drives::FreeLetter(const QStringList& avoid) const {
  // The second pass ignores avoid. With c: mapped and d: avoided the answer is e:, but d: is still
  // given when it is the last free letter.
  for (const bool avoiding : {true, false}) {
    for (char letter = 'd'; letter <= 'z'; ++letter) {
      const QString drive = QLatin1Char(letter) + QStringLiteral(":");
      if (!roots_.count(drive) && !(avoiding && avoid.contains(drive))) return drive;
    }
  }
  return {};
}

bool Drives::SetExtraDrive(const QString& drive, const QString& hostRoot, bool removable) {
  const QString key = DriveOf(drive);
  // An extra drive may be given a new root; a drive of the map may not.
  if (key.isEmpty() || (roots_.count(key) && !extraRoots_.count(key))) return false;
  // roots_ serves the lookups, while extraRoots_ lets ReadMap put the drive back after clearing
  // roots_.
  extraRoots_[key] = roots_[key] = hostRoot.isEmpty() ? QString() : QDir::cleanPath(hostRoot);
  if (removable)
    removable_.insert(key);
  else
    removable_.erase(key);
  return true;
}

void Drives::RemoveExtraDrive(const QString& drive) {
  const QString key = DriveOf(drive);
  // Nothing erased means the letter is the map's or unused, and it is left alone. As the map's own
  // drives stay, roots_ still has a first entry for the fallback below.
  if (!extraRoots_.erase(key)) return;
  removable_.erase(key);
  roots_.erase(key);
  currentDirs_.erase(key);
  if (currentDrive_ == key) currentDrive_ = roots_.begin()->first;
}

QString Drives::AddSessionDrive(const QString& hostRoot) {
  const QString drive = FreeLetter();
  if (!drive.isEmpty()) SetExtraDrive(drive, hostRoot);
  return drive;
}

void Drives::Refresh() {
  ReadMap();
  // Directories are kept by letter, even when the letter now points at another root.
  for (auto it = currentDirs_.begin(); it != currentDirs_.end();)
    it = roots_.count(it->first) ? std::next(it) : currentDirs_.erase(it);
  if (!roots_.count(currentDrive_)) currentDrive_ = roots_.begin()->first;
}

QStringList Drives::List() const {
  QStringList drives;
  for (const auto& [drive, root] : roots_) drives.append(drive);
  return drives;
}

bool Drives::IsMapped(const QString& drive) const { return roots_.count(DriveOf(drive)) != 0; }

QString Drives::Root(const QString& drive) const {
  const auto it = roots_.find(DriveOf(drive));
  return it == roots_.end() ? QString() : it->second;
}

bool Drives::IsReady(const QString& drive) const {
  const QString root = Root(drive);
  // Read permission is needed to list the root, search permission to reach what lies in it.
  return !root.isEmpty() && IsHostDirectory(root) && MayEnter(root, R_OK | X_OK);
}

QString Drives::DriveOf(const QString& text) {
  if (text.size() < 2 || text[1] != QLatin1Char(':')) return {};
  // The keys of the drive maps are lower case, so "D:\doc" and "d:" have to give the same "d:".
  const QChar letter = text[0].toLower();
  if (letter < QLatin1Char('a') || letter > QLatin1Char('z')) return {};
  return QString(letter) + QLatin1Char(':');
}

void Drives::CheckReady(const QString& drive) const {
  // Comes first because an unmapped drive, having an empty root, would also fail IsReady and give
  // the wrong error.
  if (!IsMapped(drive)) throw Error(kErrDeviceUnavailable, QStringLiteral("no drive %1").arg(drive));
  if (!IsReady(drive)) throw Error(kErrDiskNotReady, QStringLiteral("drive %1 is not ready").arg(drive));
}

Drives::Resolved Drives::Resolve(const QString& dosPath) const {
  Resolved r{DriveOf(dosPath), {}};
  const bool driveAlone = !r.drive.isEmpty() && dosPath.size() == 2;  // "c:" is the root of c:
  const QString rest = r.drive.isEmpty() ? dosPath : dosPath.mid(2);
  if (r.drive.isEmpty()) r.drive = currentDrive_;
  CheckReady(r.drive);
  // With "doc" current on c:, "c:a.txt" starts from doc, while "c:\a.txt" and "c:" start from the
  // root. An empty path gives the current directory of the current drive.
  if (!driveAlone && (rest.isEmpty() || !IsSeparator(rest[0]))) {
    const auto current = currentDirs_.find(r.drive);
    if (current != currentDirs_.end()) r.names = current->second;
  }
  const QString root = Root(r.drive);
  for (const QString& name : SplitDosNames(rest)) {
    if (name == QLatin1String(".")) continue;
    if (name == QLatin1String("..")) {
      // At the root there is nothing to remove, so ".." stays there. Both lists shrink together,
      // as each index must name the same entry in both.
      if (!r.names.host.isEmpty()) r.names.host.removeLast(), r.names.dos.removeLast();
      continue;
    }
    // Looks in the folder the earlier names led to, in their host spelling, so a case-blind match
    // higher up carries on downwards.
    const Spelling spelling = DiskSpelling(JoinHost(root, r.names.host), name);
    r.names.host.append(spelling.host);
    r.names.dos.append(spelling.dos);
  }
  return r;
}

QString Drives::HostOf(const Resolved& r) const { return JoinHost(Root(r.drive), r.names.host); }

// With no names the join is empty, which leaves "c:\" for a root.
QString Drives::DosOf(const Resolved& r) { return r.drive + kBackslash + r.names.dos.join(kBackslash); }

QString Drives::HostPath(const QString& dosPath) const { return HostOf(Resolve(dosPath)); }

QString Drives::FullPath(const QString& dosPath) const { return DosOf(Resolve(dosPath)); }

QString Drives::DosPath(const QString& hostPath) const {
  // A path from elsewhere may hold a "\\" of its own: it becomes its escape.
  const QString absolute = HostPathText(HostPathBytes(HostAbsolutePath(hostPath)));
  // The path and each root are compared both as written and with links resolved, so a path that
  // reaches a root through a symbolic link is still found.
  QStringList forms{absolute};
  const QString canonical = HostCanonicalPath(absolute);
  if (!canonical.isEmpty() && canonical != absolute) forms.append(canonical);

  QString bestDrive, bestRest;
  qsizetype bestLength = -1;
  for (const auto& [drive, root] : roots_) {
    if (root.isEmpty()) continue;  // not ready: holds nothing
    QStringList rootForms{root};
    const QString canonicalRoot = HostCanonicalPath(root);
    if (!canonicalRoot.isEmpty() && canonicalRoot != root) rootForms.append(canonicalRoot);
    for (const QString& rootForm : rootForms) {
      for (const QString& form : forms) {
        const QString rest = Below(form, rootForm);
        // With c: at "/" and d: at "/media/disk", "/media/disk/a" fits both, and the longer root
        // makes it "d:\a". Of equally long roots the first letter stays.
        if (rest.isNull() || rootForm.size() <= bestLength) continue;
        bestDrive = drive;
        bestRest = rest;
        bestLength = rootForm.size();
      }
    }
  }
  if (bestLength < 0) return {};
  Names names;
  QString dir = Root(bestDrive);
  for (const QString& name : bestRest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    names.dos.append(ShownName(dir, name));
    names.host.append(name);
    // Follows the stored names, so that ShownName reads the folder that really holds the next one.
    dir = JoinHost(dir, {name});
  }
  return DosOf({bestDrive, names});
}

QString Drives::TypedHostPath(const QString& dosDir, const QString& name) const {
  const QString dir = HostPath(dosDir);
  const QString given = HostPathText(HostPathBytes(name));
  // Unlike DiskSpelling, this has no case-blind step: a new "Readme" next to "README" gets a path
  // of its own.
  if (!ExistsOnDisk(JoinHost(dir, {given})))
    for (const HostEntry& e : EntriesOf(dir))
      if (e.name == name) return JoinHost(dir, {e.hostName});
  return JoinHost(dir, {given});
}

QString Drives::NearestDosPath(QString hostPath) const {
  hostPath = HostAbsolutePath(hostPath);
  for (;;) {
    const QString dos = DosPath(hostPath);
    if (!dos.isEmpty()) return dos;
    const QString parent = QFileInfo(hostPath).path();
    // The parent of "/" is "/" itself, which ends the climb. The path was made absolute above so
    // that it gets there.
    if (parent == hostPath) return {};
    hostPath = parent;
  }
}

QString Drives::CurrentDrive() const { return currentDrive_; }

// A working directory on a medium would keep it busy, and the desktop could
// not unmount it: on a medium's drive the process works in "/", and only the
// drive's current directory moves.
bool Drives::EnterWorkingDirectory(const QString& drive, const QString& host) const {
  if (!IsRemovable(drive)) return ChangeWorkingDirectory(host);
  // Changing to "/" tells nothing about host, so these tests stand in for the failure that
  // entering it would give.
  return IsHostDirectory(host) && MayEnter(host, X_OK) && ChangeWorkingDirectory(QStringLiteral("/"));
}

void Drives::SetCurrentDrive(const QString& drive) {
  const QString key = DriveOf(drive);
  CheckReady(key);
  // Makes an empty entry, meaning the root, for a drive that has no directory yet.
  Names& names = currentDirs_[key];
  if (!EnterWorkingDirectory(key, JoinHost(Root(key), names.host))) {
    names = {};  // its directory is gone: the drive starts again at its root
    if (!EnterWorkingDirectory(key, Root(key)))
      throw Error(kErrDiskNotReady, QStringLiteral("drive %1 is not ready").arg(key));
  }
  // Set last, so that a throw above leaves the former drive current.
  currentDrive_ = key;
}

QString Drives::CurrentDirectory(const QString& drive) const {
  const QString key = DriveOf(drive);
  // Being mapped is enough: a drive that is not ready still tells its directory.
  if (!IsMapped(key)) throw Error(kErrDeviceUnavailable, QStringLiteral("no drive %1").arg(drive));
  const auto it = currentDirs_.find(key);
  return DosOf({key, it == currentDirs_.end() ? Names() : it->second});
}

void Drives::SetCurrentDirectory(const QString& dosPath) {
  const Resolved r = Resolve(dosPath);
  const QString host = HostOf(r);
  if (!IsHostDirectory(host)) throw Error(kErrPathNotFound, QStringLiteral("no directory %1").arg(dosPath));
  // On another drive only the permission is tested, since the working directory belongs to the
  // current drive. The new directory is recorded only after this has passed.
  if (!MayEnter(host, X_OK) || (r.drive == currentDrive_ && !EnterWorkingDirectory(r.drive, host)))
    throw Error(kErrPathFileAccess, QStringLiteral("cannot enter %1").arg(dosPath));
  currentDirs_[r.drive] = r.names;
}

QString Drives::ProgramDirectory() const {
  const QString dos = NearestDosPath(QCoreApplication::applicationDirPath());
  return dos.isEmpty() ? CurrentDirectory() : dos;
}

QString Drives::FindNormalFile(const QString& dosPath) const {
  try {
    const QString drive = DriveOf(dosPath);
    const qsizetype start = drive.isEmpty() ? 0 : 2;
    // Cuts after the last separator, but never inside the drive: "c:*.txt" gives "*.txt" with no
    // directory part.
    qsizetype cut = dosPath.size();
    while (cut > start && !IsSeparator(dosPath[cut - 1])) --cut;
    const QString wanted = dosPath.mid(cut);
    if (wanted.isEmpty()) return {};
    // The drive's current directory is asked for by name, because "c:" alone would resolve to the
    // root.
    const QString directory =
        cut > start ? dosPath.left(cut) : CurrentDirectory(drive.isEmpty() ? CurrentDrive() : drive);
    const QString hostDir = HostPath(directory);

    const FilePattern pattern(wanted);
    const bool wildcard = wanted.contains(QLatin1Char('*')) || wanted.contains(QLatin1Char('?'));
    QString found;
    for (const HostEntry& e : ReadHostDirectory(hostDir, EntryKinds::kFiles)) {
      const bool hit = wildcard ? pattern.Matches(e.name) : e.name.compare(wanted, Qt::CaseInsensitive) == 0;
      if (!hit) continue;
      // The exact spelling ends the search; otherwise a case-blind match may still be replaced by
      // a later entry.
      if (!wildcard && e.name == wanted) return e.name;
      const int order = found.isEmpty() ? -1 : e.name.compare(found, Qt::CaseInsensitive);
      // Names equal but for case are ordered by their characters, so the result does not depend on
      // the order of reading.
      if (order < 0 || (order == 0 && e.name < found)) found = e.name;
    }
    return found;
  } catch (const Error&) {
    // A missing folder or a drive that is not ready counts as no match here, not as an error.
    return {};
  }
}

}  // namespace platform
