/*
 * Cuts a filter string at its bars and pairs the parts in order.
 */
#include "platform/ui/file_dialog_request.h"

#include <QStringList>

namespace platform {

QList<FileFilter> ParseFileFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QList<FileFilter> filters;
  // With "A|*.a|B" the test fails at i = 2, so B is left out.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters.append({parts[i], parts[i + 1]});
  return filters;
}

}  // namespace platform
