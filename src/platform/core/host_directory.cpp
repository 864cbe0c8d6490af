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

}  // namespace

std::vector<HostEntry> ReadHostDirectory(const QString& hostDir, EntryKinds kinds) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(hostDir).constData()));
  if (!dir) {
    if (errno == EACCES) return {};
    throw Error(kErrPathNotFound, QStringLiteral("cannot read directory %1").arg(hostDir));
  }
  std::vector<HostEntry> entries;
  QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  while (const dirent* e = readdir(dir.get())) {
    const char* raw = e->d_name;
    if (raw[0] == '.') continue;
    bool isDirectory = false;
    if (!Kind(dir.get(), e, &isDirectory)) continue;
    if (kinds == EntryKinds::kDirectories && !isDirectory) continue;
    if (kinds == EntryKinds::kFiles && isDirectory) continue;
    decode.resetState();
    QString name = decode(QByteArrayView(raw));
    if (decode.hasError() || name.contains(QLatin1Char('\\'))) continue;
    entries.push_back({std::move(name), isDirectory});
  }
  return entries;
}

void SortCaseBlind(QStringList& names) {
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(names.size());
  for (QString& name : names) {
    QString key = name.toCaseFolded();
    keyed.emplace_back(std::move(key), std::move(name));
  }
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& [key, name] : keyed) names.append(std::move(name));
}

}  // namespace platform
