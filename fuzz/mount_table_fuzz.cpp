// Fuzzes the mount table reader: any bytes parse without reading outside the
// text; every entry has the fields a line must have, and an unescaped field is
// never longer than the field as written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/mount_table.h"

namespace {

[[noreturn]] void Fail(int line) {
  std::fprintf(stderr, "mount_table_fuzz.cpp:%d: invariant broken\n", line);
  std::abort();
}
#define CHECK(ok) ((ok) ? void() : Fail(__LINE__))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  qsizetype lines = text.isEmpty() ? 0 : text.count('\n') + 1;
  const auto entries = platform::ParseMountInfo(text);
  CHECK(static_cast<qsizetype>(entries.size()) <= lines);
  for (const platform::MountEntry& e : entries) {
    CHECK(e.id >= 0 && e.parentId >= 0);
    CHECK(!e.mountPoint.isEmpty() && !e.fsType.isEmpty() && !e.source.isEmpty());
    CHECK(e.mountPoint.size() + e.root.size() + e.fsType.size() + e.source.size() <= text.size());
  }
  CHECK(platform::UnescapeMountField(text).size() <= text.size());
  return 0;
}
