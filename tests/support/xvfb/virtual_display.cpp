#include "support/xvfb/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <string>

namespace testing_support {

namespace {

// The child: the write end of the pipe is where Xvfb writes its number; it
// ends when its parent does, so a test that crashes leaves no server behind.
// -noreset: by default the server resets each time its last running client
// leaves, and a reset drops every connection still in its handshake, so a
// program starting while a short-lived client (xdotool) ends could not
// connect to its display and exited at once.
[[noreturn]] void ExecXvfb(int displayFd, const QByteArray& screen) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  const std::string fd = std::to_string(displayFd);
  const char* argv[] = {"Xvfb",      "-displayfd", fd.c_str(), "-screen", "0", screen.constData(),
                        "-nolisten", "tcp",        "-noreset", nullptr};
  execvp(argv[0], const_cast<char**>(argv));
  _exit(127);
}

}  // namespace

VirtualDisplay::VirtualDisplay(const QString& screen) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const QByteArray screenBytes = screen.toLatin1();
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    fcntl(fds[1], F_SETFD, 0);  // Xvfb keeps the write end
    ExecXvfb(fds[1], screenBytes);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // The number, up to the end of its line; nothing when Xvfb ends first.
  QByteArray number;
  const QDeadlineTimer deadline(10000);
  for (char c = 0; c != '\n' && !deadline.hasExpired();) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0) break;
    if (read(fds[0], &c, 1) != 1) break;
    if (c >= '0' && c <= '9') number += c;
  }
  close(fds[0]);
  if (!number.isEmpty()) name_ = QStringLiteral(":") + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support
