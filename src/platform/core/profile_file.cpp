#include "platform/core/profile_file.h"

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

// Nothing when the file is missing, is no regular file, or cannot be read.
std::optional<QByteArray> ReadRegularFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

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

ProfileFiles::ProfileFiles(QString windowsDirectory) : windowsDirectory_(std::move(windowsDirectory)) {}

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
  std::optional<QByteArray> bytes = ReadRegularFile(PathOf(fileName));
  if (!bytes) return std::nullopt;
  return ProfileDocument::Parse(std::move(*bytes)).Value(section, key);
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
  std::optional<QByteArray> bytes;
  if (info.exists()) {
    if (!info.isFile() || IsWriteProtected(path)) return std::nullopt;
    path = info.canonicalFilePath();  // through a symbolic link to the file itself
    bytes = ReadRegularFile(path);
    if (!bytes) return std::nullopt;  // what cannot be read cannot be kept
  }
  if (IsWriteProtected(QFileInfo(path).absolutePath())) return std::nullopt;
  return ProfileEdit(path, ProfileDocument::Parse(bytes.value_or(QByteArray())));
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
