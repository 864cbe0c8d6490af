/*
 * Works out parent directories as plain text and turns a directory plus a name into a host path,
 * keeping no state. A typed name passes IsPlainName inside TypedChildPath before it reaches
 * HostChildPath, while a name taken from the lists can go to HostChildPath directly.
 */
#include "file_ops/file_names.h"

#include "platform/core/drives.h"
#include "platform/core/error.h"

namespace file_ops {

QString ParentText(const QString& dosDir) {
  QString parent = dosDir;
  while (!parent.isEmpty()) {
    const QChar last = parent.back();
    parent.chop(1);
    if (last == u'\\') break;
  }
  return parent;
}

bool IsPlainName(const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  if (name.endsWith(u'.') || name.endsWith(u' ')) return false;
  for (const QChar c : name) {
    // A tab (0x09) falls under the first test, DEL (0x7F) under the second.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\\/:*?\"<>|").contains(c)) return false;
  }
  return true;
}

QString HostChildPath(const platform::Drives& drives, const QString& dosDir, const QString& name) {
  return drives.TypedHostPath(dosDir, name);
}

QString TypedChildPath(const platform::Drives& drives, const QString& dosDir, const QString& name) {
  if (!IsPlainName(name))
    throw platform::Error(platform::kErrBadFileName, QStringLiteral("Bad file name: %1").arg(name));
  return HostChildPath(drives, dosDir, name);
}

}  // namespace file_ops
