// Copies argv[1] onto argv[2] as "Cp" does, then exits: a process for tests
// to kill in the middle of a copy.
#include <QString>
#include <cstdio>

#include "platform/core/base/error.h"
#include "platform/core/files/file_operations.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  try {
    platform::CopyFileReplacing(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                [] { return false; });
  } catch (const platform::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
