#include "platform/core/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/core/error.h"

namespace platform {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// Directory or regular file after following links; false for anything else.
bool Kind(DIR* dir, const dirent* e, bool* isDirectory) {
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
  std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(hostDir).constData()));
  if (!dir && errno != EACCES)
    throw Error(kErrPathNotFound, QStringLiteral("cannot read directory %1").arg(hostDir));
  return dir;
}

bool IsAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// A name and its sort key: the name folded to lower case once, in UTF-8,
// whose byte order is the order of the characters, so that sorting compares
// bytes and folds nothing.
struct Keyed {
  std::string key;
  QString name;
};

std::string FoldedKey(const QString& name, QByteArrayView ascii) {
  if (ascii.isNull()) return name.toCaseFolded().toStdString();
  std::string key(ascii.begin(), ascii.end());
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

Keyed KeyOf(QString name) {
  const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
  std::string key = ascii ? FoldedKey(name, QByteArrayView(name.toLatin1())) : FoldedKey(name, {});
  return {std::move(key), std::move(name)};
}

QStringList SortedNames(std::vector<Keyed>& keyed) {
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int c = a.key.compare(b.key);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  QStringList names;
  names.reserve(static_cast<qsizetype>(keyed.size()));
  for (Keyed& k : keyed) names.append(std::move(k.name));
  return names;
}

// Calls take(name, isDirectory) for each entry the lists may show.
// Hidden (dot) names only withHidden; "." and ".." never.
template <typename Take>
void ForEachShownEntry(DIR* dir, EntryKinds kinds, bool withHidden, Take take) {
  QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  while (const dirent* e = readdir(dir)) {
    const char* raw = e->d_name;
    if (raw[0] == '.' && (!withHidden || raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    bool isDirectory = false;
    if (!Kind(dir, e, &isDirectory)) continue;
    if (kinds == EntryKinds::kDirectories && !isDirectory) continue;
    if (kinds == EntryKinds::kFiles && isDirectory) continue;
    const QByteArrayView bytes(raw);
    const bool ascii = IsAscii(bytes);
    QString name;
    if (ascii) {
      name = QString::fromLatin1(bytes);
    } else {
      decode.resetState();
      name = decode(bytes);
      if (decode.hasError()) continue;
    }
    if (name.contains(QLatin1Char('\\'))) continue;
    take(std::move(name), isDirectory, ascii ? bytes : QByteArrayView());
  }
}

}  // namespace

std::vector<HostEntry> ReadHostDirectory(const QString& hostDir, EntryKinds kinds) {
  std::vector<HostEntry> entries;
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  if (!dir) return entries;
  ForEachShownEntry(dir.get(), kinds, false, [&](QString name, bool isDirectory, QByteArrayView) {
    entries.push_back({std::move(name), isDirectory});
  });
  return entries;
}

HostListing ReadHostListing(const QString& hostDir, bool withHidden) {
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  if (!dir) return {};
  std::vector<Keyed> directories, files;
  ForEachShownEntry(dir.get(), EntryKinds::kBoth, withHidden,
                    [&](QString name, bool isDirectory, QByteArrayView ascii) {
                      std::string key = FoldedKey(name, ascii);
                      (isDirectory ? directories : files).push_back({std::move(key), std::move(name)});
                    });
  return {SortedNames(directories), SortedNames(files)};
}

void SortCaseBlind(QStringList& names) {
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<size_t>(names.size()));
  for (QString& name : names) keyed.push_back(KeyOf(std::move(name)));
  names = SortedNames(keyed);
}

}  // namespace platform
