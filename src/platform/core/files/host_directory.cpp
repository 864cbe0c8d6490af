/*
 * Reads a host folder with readdir and turns its raw entries into names the lists can show. Both
 * ReadHostDirectory and the ReadHostListing forms open the folder through OpenHostDirectory and
 * run ForEachShownEntry, which filters by kind and hidden names and passes what is left to a
 * callback. Names readable only as CP932 are held back until the folder has been read to its end,
 * since one such name can change how another is shown. A progress object lets another thread stop
 * the read and see its count. SortCaseBlind works on names alone, without the disk.
 */
#include "platform/core/files/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/base/error.h"
#include "platform/core/files/case_blind_sort.h"
#include "platform/core/files/host_name.h"

namespace platform {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// Directory or regular file after following links; false for anything else.
bool Kind(DIR* dir, const dirent* e, bool* isDirectory) {
  // The type readdir gives spares a stat for plain entries; only links, and file systems that
  // report no type, go on to fstatat.
  switch (e->d_type) {
    case DT_DIR:
      *isDirectory = true;
      return true;
    case DT_REG:
      *isDirectory = false;
      return true;
    case DT_LNK:
    case DT_UNKNOWN:
      break;
    default:
      return false;
  }
  struct stat st {};
  // Flags of 0 make fstatat follow a link, and the name is looked up in the open folder, not
  // through its path again.
  if (fstatat(dirfd(dir), e->d_name, &st, 0) != 0) return false;  // dangling or looping link
  *isDirectory = S_ISDIR(st.st_mode);
  return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode);
}

// An open directory; no directory at all throws Error 76, one that may not be
// read gives null.
std::unique_ptr<DIR, DirCloser> OpenHostDirectory(const QString& hostDir) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(HostPathBytes(hostDir).constData()));
  // Each failure but EACCES throws, so a null result tells the callers one thing only, and they
  // answer it with an empty result.
  if (!dir && errno != EACCES)
    throw Error(kErrPathNotFound, QStringLiteral("cannot read directory %1").arg(hostDir));
  return dir;
}

// A name shown as it is stored: ASCII without a "\\".
bool IsPlainAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0 && c != '\\'; });
}

bool EntryExists(DIR* dir, const QByteArray& name) {
  struct stat st {};
  // The link itself is asked for, so a link that points nowhere still counts as an existing name.
  return fstatat(dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Wanted(EntryKinds kinds, bool isDirectory) {
  // For kFiles the inner comparison is false, so a file (false == false) is wanted and a folder is
  // not.
  return kinds == EntryKinds::kBoth || (kinds == EntryKinds::kDirectories) == isDirectory;
}

// Calls take(name, hostName, isDirectory, asciiBytes) for each entry the lists
// may show: hidden (dot) names only withHidden, "." and ".." never. Names
// read as CP932 come last: whether a reading may stand for its entry depends
// on the whole folder. With progress, counts what it reads and returns false,
// early, once told to stop.
template <typename Take>
bool ForEachShownEntry(DIR* dir, EntryKinds kinds, bool withHidden, Take take,
                       ListingProgress* progress = nullptr) {
  struct Reading {
    QString name, hostName;
    bool isDirectory;
  };
  // Entries whose names have a CP932 reading, kept until the loop ends because their final names
  // depend on each other.
  std::vector<Reading> readings;
  while (const dirent* e = readdir(dir)) {
    if (progress) {
      // Relaxed order is enough: the flag and the counter stand for themselves and publish no
      // other data. The count takes in entries that are then skipped, "." and ".." among them.
      if (progress->stop.load(std::memory_order_relaxed)) return false;
      progress->entries.fetch_add(1, std::memory_order_relaxed);
    }
    const char* raw = e->d_name;
    // With hidden names shown, "." and ".." are still skipped, while "..a" passes: raw[1] is a dot
    // but raw[2] is not the end. raw[2] is read only after raw[1] proved to be a dot.
    if (raw[0] == '.' && (!withHidden || raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    bool isDirectory = false;
    if (!Kind(dir, e, &isDirectory)) continue;
    const QByteArrayView bytes(raw);
    if (IsPlainAscii(bytes)) {
      if (!Wanted(kinds, isDirectory)) continue;
      QString name = QString::fromLatin1(bytes);
      QString hostName = name;
      // The view points into readdir's own entry, which the next readdir may overwrite, so take
      // must copy the bytes if it wants to keep them.
      take(std::move(name), std::move(hostName), isDirectory, bytes);
      continue;
    }
    QString hostName = HostPathText(bytes);
    if (hostName.contains(QChar(kHostByteEscape))) {
      if (std::optional<QString> reading = Cp932NameReading(bytes)) {
        // Kept before the kind is tested: a folder and a file with the same reading must clash
        // even when only files are asked for.
        readings.push_back({std::move(*reading), std::move(hostName), isDirectory});
        continue;
      }
    }
    if (!Wanted(kinds, isDirectory)) continue;
    QString name = hostName;
    take(std::move(name), std::move(hostName), isDirectory, QByteArrayView());
  }
  if (readings.empty()) return true;
  // How many entries share each reading; two that both read as "X" give 2, and both then show
  // their host names.
  QHash<QString, int> uses;
  for (const Reading& r : readings) ++uses[r.name];
  for (Reading& r : readings) {
    if (!Wanted(kinds, r.isDirectory)) continue;
    // Asking the disk also finds names the loop left out, such as hidden ones or those of the
    // other kind.
    const bool stands = uses.value(r.name) == 1 && !EntryExists(dir, r.name.toUtf8());
    // hostName is copied here, not moved, because the next line still hands it on.
    QString name = stands ? std::move(r.name) : r.hostName;
    take(std::move(name), std::move(r.hostName), r.isDirectory, QByteArrayView());
  }
  return true;
}

std::optional<HostListing> ReadListing(const QString& hostDir, bool withHidden, ListingProgress* progress) {
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  // An unreadable folder is an empty listing; nullopt is kept for a read that was stopped.
  if (!dir) return HostListing{};
  CaseBlindSorter directories;
  QStringList files;
  const bool whole = ForEachShownEntry(
      dir.get(), EntryKinds::kBoth, withHidden,
      [&](QString name, QString, bool isDirectory, QByteArrayView) {
        if (isDirectory)
          directories.Add(std::move(name));
        else
          files.append(std::move(name));
      },
      progress);
  // What was gathered before a stop is dropped, so no caller takes part of a folder for the whole.
  if (!whole) return std::nullopt;
  return HostListing{directories.TakeSorted(), std::move(files)};
}

}  // namespace

std::vector<HostEntry> ReadHostDirectory(const QString& hostDir, EntryKinds kinds) {
  std::vector<HostEntry> entries;
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  if (!dir) return entries;
  ForEachShownEntry(dir.get(), kinds, false,
                    [&](QString name, QString hostName, bool isDirectory, QByteArrayView) {
                      entries.push_back({std::move(name), std::move(hostName), isDirectory});
                    });
  return entries;
}

HostListing ReadHostListing(const QString& hostDir, bool withHidden) {
  // Dereferencing holds because, without a progress object, ForEachShownEntry has no way to stop
  // early and ReadListing gives a value or throws.
  return *ReadListing(hostDir, withHidden, nullptr);
}

std::optional<HostListing> ReadHostListing(const QString& hostDir, bool withHidden,
                                           ListingProgress& progress) {
  return ReadListing(hostDir, withHidden, &progress);
}

void SortCaseBlind(QStringList& names) {
  CaseBlindSorter sorter;
  sorter.Reserve(static_cast<size_t>(names.size()));
  // The names are moved out and leave the list with emptied strings until the next line replaces
  // it.
  for (QString& name : names) sorter.Add(std::move(name));
  names = sorter.TakeSorted();
}

}  // namespace platform
