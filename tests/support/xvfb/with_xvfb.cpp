// with_xvfb COMMAND [ARGS...]: runs the command on a display of its own and
// exits as it does. A display that does not start is a failure, never a skip.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "support/xvfb/virtual_display.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: with_xvfb COMMAND [ARGS...]\n");
    return 2;
  }
  const testing_support::VirtualDisplay display(QStringLiteral("640x480x24"));
  if (!display.ok()) {
    std::fprintf(stderr, "with_xvfb: Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", display.name().toLatin1().constData(), 1);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::perror(argv[1]);
    return 127;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
