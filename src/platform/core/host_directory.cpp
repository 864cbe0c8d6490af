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

#include "platform/core/case_blind_sort.h"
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

// Calls take(name, isDirectory) for each entry the lists may show.
template <typename Take>
void ForEachShownEntry(DIR* dir, EntryKinds kinds, Take take) {
  QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  while (const dirent* e = readdir(dir)) {
    const char* raw = e->d_name;
    if (raw[0] == '.') continue;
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
    take(std::move(name), isDirectory);
  }
}

}  // namespace

std::vector<HostEntry> ReadHostDirectory(const QString& hostDir, EntryKinds kinds) {
  std::vector<HostEntry> entries;
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  if (!dir) return entries;
  ForEachShownEntry(dir.get(), kinds, [&](QString name, bool isDirectory) {
    entries.push_back({std::move(name), isDirectory});
  });
  return entries;
}

HostListing ReadHostListing(const QString& hostDir) {
  const std::unique_ptr<DIR, DirCloser> dir = OpenHostDirectory(hostDir);
  if (!dir) return {};
  CaseBlindSorter directories;
  QStringList files;
  ForEachShownEntry(dir.get(), EntryKinds::kBoth, [&](QString name, bool isDirectory) {
    if (isDirectory)
      directories.Add(std::move(name));
    else
      files.append(std::move(name));
  });
  return {directories.TakeSorted(), std::move(files)};
}

void SortCaseBlind(QStringList& names) {
  CaseBlindSorter sorter;
  sorter.Reserve(static_cast<size_t>(names.size()));
  for (QString& name : names) sorter.Add(std::move(name));
  names = sorter.TakeSorted();
}

}  // namespace platform
