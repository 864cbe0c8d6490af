// with_xvfb [--screen WxHxD] COMMAND [ARGS...]: runs the command on a display
// of its own (640x480x24 unless given) and exits as it does. A display that
// does not start is a failure, never a skip.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/xvfb/virtual_display.h"

extern char** environ;

int main(int argc, char** argv) {
  int first = 1;
  QString screen = QStringLiteral("640x480x24");
  if (argc > 2 && std::strcmp(argv[1], "--screen") == 0) {
    screen = QString::fromLatin1(argv[2]);
    first = 3;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: with_xvfb [--screen WxHxD] COMMAND [ARGS...]\n");
    return 2;
  }
  const testing_support::VirtualDisplay display(screen);
  if (!display.ok()) {
    std::fprintf(stderr, "with_xvfb: Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", display.name().toLatin1().constData(), 1);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
    std::perror(argv[first]);
    return 127;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
