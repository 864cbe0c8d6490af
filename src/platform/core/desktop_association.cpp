/*
 * Finds the application that a desktop would open an extension with, by searching the
 * freedesktop.org list files. The extension becomes a MIME type with its aliases, the XDG
 * environment variables become an ordered row of folders, and the lists in them are read one after
 * another for ids given to those types. The first id whose desktop file exists ends the search.
 * Nothing is kept between calls.
 */
#include "platform/core/desktop_association.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStringList>

namespace platform {
namespace {

// An unset or empty variable takes the fallback. Relative entries are dropped, so a value holding
// only those gives an empty list, not the fallback.
QStringList SearchDirs(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  QStringList dirs;
  for (const QString& dir : (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(dir)) dirs.append(dir);
  return dirs;
}

QString HomeDir(const char* variable, const char* belowHome) {
  const QString value = qEnvironmentVariable(variable);
  // An empty or relative value is not absolute, so both end up at the folder below the home
  // directory.
  return QDir::isAbsolutePath(value) ? value : QDir::homePath() + QLatin1String(belowHome);
}

QStringList ConfigDirs() {
  return QStringList{HomeDir("XDG_CONFIG_HOME", "/.config")} +
         SearchDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

QStringList ApplicationDirs() {
  QStringList dirs{HomeDir("XDG_DATA_HOME", "/.local/share")};
  dirs += SearchDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
  for (QString& dir : dirs) dir += QLatin1String("/applications");
  return dirs;
}

// "gnome-" for each desktop of XDG_CURRENT_DESKTOP, then "" for the common lists.
QStringList DesktopPrefixes() {
  QStringList prefixes;
  for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
    prefixes.append(desktop.toLower() + u'-');
  prefixes.append(QString());
  return prefixes;
}

// The desktop file ids a list file gives one of the types in a section.
QStringList ListedApplications(const QString& path, QLatin1String section, const QStringList& types) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  bool inSection = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
    if (line.startsWith(u'[')) {
      inSection = line == QLatin1String("[") + section + QLatin1String("]");
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (!inSection || equals < 0 || !types.contains(line.left(equals).trimmed())) continue;
    // The first line in the section whose key is one of the types decides: the order of lines in
    // the file counts, not the order of types.
    return line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
  }
  return {};
}

// A desktop file id names applications/a-b.desktop or applications/a/b.desktop.
bool IsInstalled(const QString& id, const QStringList& applicationDirs) {
  if (!id.endsWith(QLatin1String(".desktop")) || id.contains(u'/')) return false;
  // One dash is replaced at a time: a-b-c.desktop is also tried as a/b-c.desktop and
  // a-b/c.desktop.
  QStringList relative{id};
  for (qsizetype dash = id.indexOf(u'-'); dash >= 0; dash = id.indexOf(u'-', dash + 1))
    relative.append(QString(id).replace(dash, 1, u'/'));
  for (const QString& dir : applicationDirs)
    for (const QString& name : relative)
      if (QFile::exists(dir + u'/' + name)) return true;
  return false;
}

}  // namespace

QString DesktopDefaultApplication(const QString& extension) {
  if (extension.isEmpty()) return {};
  // MatchExtension looks at the name alone, so no such file has to exist.
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
  // The default type, application/octet-stream, is what the database answers for an extension it
  // does not know.
  if (!type.isValid() || type.isDefault()) return {};
  const QStringList types = QStringList{type.name()} + type.aliases();
  const QStringList applicationDirs = ApplicationDirs();

  QStringList lists;  // in the order they are asked
  // The folder is the outer loop: a common list in an earlier folder is asked before a desktop's
  // own list in a later one.
  for (const QString& dir : ConfigDirs() + applicationDirs)
    for (const QString& prefix : DesktopPrefixes())
      lists.append(dir + u'/' + prefix + QLatin1String("mimeapps.list"));
  for (const QString& list : lists)
    for (const QString& id : ListedApplications(list, QLatin1String("Default Applications"), types))
      if (IsInstalled(id, applicationDirs)) return id;
  // Both files of one folder are asked before the next folder, so an earlier folder's
  // mimeinfo.cache goes ahead of a later folder's defaults.list.
  for (const QString& dir : applicationDirs) {
    for (const auto& [name, section] :
         {std::pair{"defaults.list", "Default Applications"}, std::pair{"mimeinfo.cache", "MIME Cache"}}) {
      for (const QString& id :
           ListedApplications(dir + u'/' + QLatin1String(name), QLatin1String(section), types))
        if (IsInstalled(id, applicationDirs)) return id;
    }
  }
  return {};
}

}  // namespace platform
