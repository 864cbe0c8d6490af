#include "platform/core/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/error.h"
#include "platform/core/host_name.h"

namespace platform {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// Directory or regular file after following links; false for anything else.
bool Kind(DIR* dir, const dirent* e, bool* isDirectory) {
  // The entry type saves a stat call for plain directories and files; links, and file systems that
  // report no type, need the one below.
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
  if (fstatat(dirfd(dir), e->d_name, &st, 0) != 0) return false;  // dangling or looping link
  *isDirectory = S_ISDIR(st.st_mode);
  return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode);
}

// An open directory; no directory at all throws Error 76, one that may not be
// read gives null.
std::unique_ptr<DIR, DirCloser> OpenHostDirectory(const QString& hostDir) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(HostPathBytes(hostDir).constData()));
  if (!dir && errno != EACCES)
    throw Error(kErrPathNotFound, QStringLiteral("cannot read directory %1").arg(hostDir));
  return dir;
}

// A name and its sort key: the name folded to lower case once, in UTF-8,
// whose byte order is the order of the characters, so that sorting compares
// bytes and folds nothing.
struct Keyed {
  std::string key;
  QString name;
};

std::string FoldedKey(const QString& name, QByteArrayView ascii) {
  // A null view marks a name that is not pure ASCII and needs full Unicode folding.
  if (ascii.isNull()) return name.toCaseFolded().toStdString();
  std::string key(ascii.begin(), ascii.end());
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

QStringList SortedNames(std::vector<Keyed>& keyed) {
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int c = a.key.compare(b.key);
    // "README" and "readme" share the key "readme"; comparing the names themselves puts "README"
    // first, where std::sort alone would promise no order.
    return c != 0 ? c < 0 : a.name < b.name;
  });
  QStringList names;
  names.reserve(static_cast<qsizetype>(keyed.size()));
  for (Keyed& k : keyed) names.append(std::move(k.name));
  return names;
}

// A name shown as it is stored: ASCII without a "\\".
bool IsPlainAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0 && c != '\\'; });
}

bool EntryExists(DIR* dir, const QByteArray& name) {
  struct stat st {};
  return fstatat(dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Wanted(EntryKinds kinds, bool isDirectory) {
  return kinds == EntryKinds::kBoth || (kinds == EntryKinds::kDirectories) == isDirectory;
}

// Calls take(name, hostName, isDirectory, asciiBytes) for each entry the lists
// may show: hidden (dot) names only withHidden, "." and ".." never. Names
// read as CP932 come last: whether a reading may stand for its entry depends
// on the whole folder.
template <typename Take>
void ForEachShownEntry(DIR* dir, EntryKinds kinds, bool withHidden, Take take) {
  struct Reading {
    QString name, hostName;
    bool isDirectory;
  };
  std::vector<Reading> readings;
  while (const dirent* e = readdir(dir)) {
    const char* raw = e->d_name;
    if (raw[0] == '.' && (!withHidden || raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    bool isDirectory = false;
    if (!Kind(dir, e, &isDirectory)) continue;
    const QByteArrayView bytes(raw);
    if (IsPlainAscii(bytes)) {
      if (!Wanted(kinds, isDirectory)) continue;
      QString name = QString::fromLatin1(bytes);
      QString hostName = name;
      take(std::move(name), std::move(hostName), isDirectory, bytes);
      continue;
    }
    QString hostName = HostPathText(bytes);
    if (hostName.contains(QChar(kHostByteEscape))) {
      if (std::optional<QString> reading = Cp932NameReading(bytes)) {
        readings.push_back({std::move(*reading), std::move(hostName), isDirectory});
        continue;
      }
    }
    if (!Wanted(kinds, isDirectory)) continue;
    QString name = hostName;
    take(std::move(name), std::move(hostName), isDirectory, QByteArrayView());
  }
  if (readings.empty()) return;
  QHash<QString, int> uses;
  for (const Reading& r : readings) ++uses[r.name];
  for (Reading& r : readings) {
    if (!Wanted(kinds, r.isDirectory)) continue;
    const bool stands = uses.value(r.name) == 1 && !EntryExists(dir, r.name.toUtf8());
    QString name = stands ? std::move(r.name) : r.hostName;
    take(std::move(name), std::move(r.hostName), r.isDirectory, QByteArrayView());
  }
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
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  if (!dir) return {};
  std::vector<Keyed> directories, files;
  ForEachShownEntry(dir.get(), EntryKinds::kBoth, withHidden,
                    [&](QString name, QString, bool isDirectory, QByteArrayView ascii) {
                      std::string key = FoldedKey(name, ascii);
                      (isDirectory ? directories : files).push_back({std::move(key), std::move(name)});
                    });
  return {SortedNames(directories), SortedNames(files)};
}

}  // namespace platform
