#include "platform/core/process_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/host_file.h"
#include "platform/core/host_name.h"

namespace platform {
namespace {

bool IsBareName(const QString& program) {
  return !program.contains(u'\\') && !program.contains(u'/') && Drives::DriveOf(program).isEmpty();
}

// The host file a program text names, or empty. A bare name is looked for on
// PATH only: the current directory is the folder being browsed, and a file
// lying there must not take the place of the program meant.
QString ProgramHostPath(const Drives& drives, const QString& program) {
  if (program.trimmed().isEmpty()) return {};
  if (IsBareName(program)) return QStandardPaths::findExecutable(program);
  return drives.HostPath(program);
}

// Runs arguments[0] with the arguments as they are, in a session of its own
// through a second fork (so no zombie is left), its standard files on
// /dev/null. Returns 0, or the errno of the fork or of the exec, which comes
// back through a pipe that the exec closes. Between fork and exec only calls
// that are safe in the child of a threaded process are made.
int SpawnDetached(const std::vector<QByteArray>& arguments) {
  std::vector<char*> argv;
  for (const QByteArray& a : arguments) argv.push_back(const_cast<char*>(a.constData()));
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) {
      if (grandchild < 0) {
        const int err = errno;
        (void)!::write(report[1], &err, sizeof err);
      }
      ::_exit(0);
    }
    if (null >= 0) ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(argv[0], argv.data());
    const int err = errno;
    (void)!::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  int err = child < 0 ? errno : 0;
  ::close(report[1]);
  if (null >= 0) ::close(null);
  if (child > 0) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ssize_t got = 0;
    do got = ::read(report[0], &err, sizeof err);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof err)) err = 0;
  }
  ::close(report[0]);
  return err;
}

}  // namespace

void StartProgram(const Drives& drives, const QString& program, const std::optional<QString>& argument) {
  const QString host = ProgramHostPath(drives, program);
  const auto info = host.isEmpty() ? std::nullopt : HostStat(host);
  if (!info) throw Error(kErrFileNotFound, QStringLiteral("Program not found: %1").arg(program));
  const QByteArray path = HostPathBytes(QFileInfo(host).absoluteFilePath());
  if (S_ISDIR(info->st_mode) || ::access(path.constData(), X_OK) != 0)
    throw Error(kErrPathFileAccess, QStringLiteral("Not a program that can be run: %1").arg(host));
  std::vector<QByteArray> arguments{path};
  if (argument) arguments.push_back(HostPathBytes(*argument));  // a host path keeps its bytes
  if (const int err = SpawnDetached(arguments))
    throw Error(kErrPathFileAccess,
                QStringLiteral("Cannot start %1: %2").arg(host, QString::fromLocal8Bit(std::strerror(err))));
}

void StartCommandLine(const Drives& drives, const QString& commandLine) {
  // Blanks around the line, or between the program and its argument, are no
  // part of either: "editor " starts the editor with no argument at all.
  const QString line = commandLine.trimmed();
  const QString whole = ProgramHostPath(drives, line);
  const qsizetype blank = line.indexOf(u' ');
  if (blank < 0 || (!whole.isEmpty() && HostStat(whole))) {
    StartProgram(drives, line, std::nullopt);  // reports a missing program too
    return;
  }
  StartProgram(drives, line.left(blank), line.mid(blank + 1).trimmed());
}

}  // namespace platform
