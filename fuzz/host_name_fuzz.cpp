// Host file names: every byte string must come back from its text unchanged,
// and reading a name as CP932 must never fail on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/host_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = platform::HostPathText(bytes);
  if (platform::HostPathBytes(text) != bytes) std::abort();
  if (platform::HostPathText(platform::HostPathBytes(text)) != text) std::abort();
  (void)platform::Cp932NameReading(bytes);
  return 0;
}
