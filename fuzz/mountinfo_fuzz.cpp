// Any bytes as /proc/self/mountinfo parse to some mounts without reading
// outside them, and picking the media among them never fails.
#include <cstddef>
#include <cstdint>

#include "platform/core/mount_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<platform::Mount> mounts = platform::ParseMountInfo(text);
  (void)platform::MediaVolumes(mounts, {QStringLiteral("/media/u"), QStringLiteral("/mnt"), QString()},
                               QStringLiteral("/nonexistent-dev-disk"));
  return 0;
}
