// Writes the program icon as a PNG for the desktop's icon theme; run by the
// build, so the icon has one source, the image the window shows.

#include <cstdio>

#include "platform/ui/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  return platform::ProgramIconImage().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
