#include "platform/core/profile_file.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/core/checked_write.h"
#include "platform/core/error.h"
#include "platform/core/profile_document.h"

namespace platform {
namespace {

// What tells one state of a file on disk from another.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};

  static std::optional<FileStamp> Of(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

QString WithoutTrailingBlanks(QString text) {
  while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
  return text;
}

int CopyCut(const QString& text, QString& buffer, int size) {
  if (size <= 0) {
    buffer.clear();
    return 0;
  }
  qsizetype count = std::min<qsizetype>(text.size(), size - 1);
  if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate()) --count;
  buffer = text.left(count);
  return int(count);
}

// A save interrupted by a crash leaves its temporary file beside the profile.
// One older than a minute belongs to no save still under way. Only names of
// WriteFileWhole's own pattern are touched, never a user's file.
void RemoveStaleTemporaryFiles(const QString& path) {
  const QFileInfo target(path);
  const QString name = target.fileName();
  const QRegularExpression ours("^" + QRegularExpression::escape(TemporaryFilePrefix(name)) +
                                "[A-Za-z0-9]{6}$");
  const QDateTime stale = QDateTime::currentDateTime().addSecs(-60);
  const QDir dir = target.absoluteDir();
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    const QString entryName = entry.fileName();
    if (ours.match(entryName).hasMatch() && entry.lastModified() < stale)
      QFile::remove(entry.absoluteFilePath());
  }
}

}  // namespace

struct ProfileFiles::Parsed {
  QString path;
  FileStamp stamp;
  std::shared_ptr<const ProfileDocument> doc;
};

ProfileFiles::ProfileFiles(QString windowsDirectory) : windowsDirectory_(std::move(windowsDirectory)) {}

std::shared_ptr<const ProfileDocument> ProfileFiles::Read(const QString& path) const {
  if (!QFileInfo(path).isFile()) return nullptr;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const std::optional<FileStamp> stamp = FileStamp::Of(file.handle());
  if (!stamp) return nullptr;
  if (parsed_ && parsed_->path == path && parsed_->stamp == *stamp) return parsed_->doc;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return nullptr;
  auto doc = std::make_shared<const ProfileDocument>(ProfileDocument::Parse(std::move(bytes)));
  // Kept for the rest of this handler only: a large file is not held for
  // the whole run, and the next handler sees what another program wrote.
  parsed_ = std::make_shared<Parsed>(Parsed{path, *stamp, doc});
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [kept = std::weak_ptr<Parsed>(parsed_), this] {
          if (!kept.expired()) parsed_.reset();
        },
        Qt::QueuedConnection);
  return doc;
}

QString ProfileFiles::PathOf(const QString& fileName) const {
  if (fileName.contains(u'/')) return fileName;
  const QDir dir(windowsDirectory_);
  if (QFileInfo::exists(dir.filePath(fileName))) return dir.filePath(fileName);
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return dir.filePath(fileName);
}

std::optional<QString> ProfileFiles::ReadValue(const QString& section, const QString& key,
                                               const QString& fileName) const {
  const std::shared_ptr<const ProfileDocument> doc = Read(PathOf(fileName));
  if (!doc) return std::nullopt;
  return doc->Value(section, key);
}

int ProfileFiles::GetPrivateProfileString(const QString& section, const QString& key,
                                          const QString& defaultText, QString& buffer, int size,
                                          const QString& fileName) const {
  const std::optional<QString> value = ReadValue(section, key, fileName);
  return CopyCut(value ? *value : WithoutTrailingBlanks(defaultText), buffer, size);
}

int ProfileFiles::GetProfileString(const QString& section, const QString& key, const QString& defaultText,
                                   QString& buffer, int size) const {
  // The system profile is WIN.INI alone. An answer from the desktop for a key
  // it lacks would go between ReadValue and the default.
  return GetPrivateProfileString(section, key, defaultText, buffer, size, QStringLiteral("WIN.INI"));
}

int ProfileFiles::WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                            const QString& fileName) {
  std::optional<ProfileEdit> edit = BeginEdit(fileName);
  return edit && edit->Write(section, key, value) && edit->Commit() ? 1 : 0;
}

std::optional<ProfileEdit> ProfileFiles::BeginEdit(const QString& fileName) {
  QString path = PathOf(fileName);
  if (!fileName.contains(u'/') && !QDir().mkpath(windowsDirectory_)) return std::nullopt;
  const QFileInfo info(path);
  std::shared_ptr<const ProfileDocument> doc;
  if (info.exists()) {
    if (!info.isFile() || IsWriteProtected(path)) return std::nullopt;
    path = info.canonicalFilePath();  // through a symbolic link to the file itself
    doc = Read(path);
    if (!doc) return std::nullopt;  // what cannot be read cannot be kept
  }
  if (IsWriteProtected(QFileInfo(path).absolutePath())) return std::nullopt;
  // The edit works on its own copy; its lines share their bytes with the parsed file.
  return ProfileEdit(path, doc ? *doc : ProfileDocument::Parse(QByteArray()));
}

bool ProfileEdit::Commit() {
  RemoveStaleTemporaryFiles(path_);
  try {
    WriteFileWhole(path_, doc_.ToBytes());
  } catch (const Error&) {
    return false;
  }
  return true;
}

}  // namespace platform
