#include "file_ops/replace_file.h"

#include <sys/stat.h>

#include <QFile>

#include "platform/core/base/error.h"
#include "platform/core/files/checked_write.h"
#include "platform/core/files/host_file.h"
#include "platform/core/files/trash.h"

namespace file_ops {
namespace {

bool HoldsBytes(const QString& hostPath, const QByteArray& bytes) {
  QFile file(hostPath);
  try {
    platform::OpenHostFileForReading(file);
  } catch (const platform::Error&) {
    return false;
  }
  return file.size() == bytes.size() && file.readAll() == bytes;
}

bool IsRegularFile(const QString& hostPath) {
  const auto st = platform::HostStat(hostPath);
  return st && S_ISREG(st->st_mode);
}

}  // namespace

void ReplaceFile(const QString& hostPath, const QByteArray& bytes,
                 const std::function<bool()>& confirmDeleteWithoutTrash) {
  // A file marked read-only stays as it is, as it would where opening it for
  // writing fails; a folder or other non-file the write refuses itself.
  if (IsRegularFile(hostPath) && platform::IsWriteProtected(hostPath))
    throw platform::Error(platform::kErrPermissionDenied, QStringLiteral("Read-only file: %1").arg(hostPath));
  const bool keepOld = IsRegularFile(hostPath) && !HoldsBytes(hostPath, bytes);
  platform::WriteFileWhole(hostPath, bytes, [&](const QString& target) {
    if (keepOld && platform::MoveToTrash(target) == platform::TrashOutcome::kNoTrash &&
        !confirmDeleteWithoutTrash())
      throw platform::Error(platform::kErrCancel, QStringLiteral("Kept %1: no trash takes it").arg(target));
  });
}

}  // namespace file_ops
