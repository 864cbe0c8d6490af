/*
 * Starts real programs through StartProgram and StartCommandLine and looks at the result from
 * outside: small recording programs note their arguments and process id, and /proc tells the
 * session, parent and open files. The fixture builds a drive map with runnable and unrunnable
 * files, makes its c folder the current directory and puts its bin folder first on PATH. Since a
 * started program is detached, the tests wait for its record instead of for the process.
 */
#include "platform/core/processes/process_launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "support/drive_map.h"
#include "support/recording_program.h"
#include "support/scoped_env.h"

namespace {

using testing_support::RecordingProgram;

// The parent process id and state of a process, from /proc.
struct ProcStat {
  // No process has the id -1, so one that ended before its stat could be read is never counted as
  // a child.
  qint64 parent = -1;
  char state = '?';
};
ProcStat StatOf(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray line = file.readAll();
  // The program name stands in parentheses and may itself hold blanks or ")", so the fields are
  // split only after the last ")". "42 (a b) S 7 ..." leaves "S 7 ...": state S, parent 7.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  const QByteArray state = fields.value(0);
  return {fields.value(1).toLongLong(), state.isEmpty() ? '?' : state.front()};
}

// Zombies whose parent is this process.
int OwnZombies() {
  int zombies = 0;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    // Entries such as "self" are no process ids and get the default ProcStat, which does not
    // match.
    const ProcStat stat = number ? StatOf(pid) : ProcStat{};
    if (stat.parent == ::getpid() && stat.state == 'Z') ++zombies;
  }
  return zombies;
}

class ProcessLaunch : public ::testing::Test {
 protected:
  ProcessLaunch() {
    map.box().mkdir("c/folder");
    map.box().write("c/plain.sh", "#!/bin/sh\ntouch ran\n");
    map.box().write("c/noshebang", "touch ran\n");
    // Executable but without a "#!" line, so the kernel refuses it; only a shell would run its
    // text.
    QFile::setPermissions(map.host("c/noshebang"), QFile::ReadOwner | QFile::ExeOwner);
    map.box().write("c/localtool", "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(map.host("c/localtool"), QFile::ReadOwner | QFile::ExeOwner);
    // A script run from here by mistake would leave its "ran" file in c, where the error test
    // looks for it.
    QDir::setCurrent(map.host("c"));
  }
  QList<RecordingProgram::Run> AwaitRuns(int count) const {
    // EXPECT, because ASSERT cannot be used in a function that returns a value; callers assert the
    // size before they index the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.Runs().size() >= count; })) << count << " runs";
    return recorder.Runs();
  }

  // Declared first, since the initializers below take their paths from it.
  testing_support::DriveMap map;
  platform::Drives drives{map.windowsDir()};
  RecordingProgram recorder{map.host("c/Bin/Record Me"), map.host("records")};
  // Shares the records folder with recorder, so recorder.Runs() lists the runs of both. It has to
  // be alive still when the tests read its /proc entry, and they kill it afterwards.
  RecordingProgram lingering{map.host("bin/qvlinger"), map.host("records"), true};
  testing_support::ScopedEnv path_{"PATH", QFile::encodeName(map.host("bin")) + ':' + qgetenv("PATH")};
};

TEST_F(ProcessLaunch, AStartedProgramIsDetachedFromTheViewer) {
  platform::StartProgram(drives, QStringLiteral("qvlinger"), QStringLiteral("a b"));
  const auto runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  const qint64 pid = runs[0].pid;
  EXPECT_EQ(runs[0].arguments, QStringList{"a b"});
  for (const char* fd : {"0", "1", "2"})
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)), "/dev/null")
        << "fd " << fd << ": not the viewer's terminal";
  EXPECT_NE(::getsid(static_cast<pid_t>(pid)), ::getsid(0)) << "a session of its own";
  EXPECT_NE(StatOf(pid).parent, ::getpid()) << "not a child the viewer must reap";
  EXPECT_EQ(OwnZombies(), 0);
  ::kill(static_cast<pid_t>(pid), SIGKILL);
}

TEST_F(ProcessLaunch, WhatIsNoProgramThatCanRunIsAnError) {
  struct Case {
    const char* program;
    int error;
  } const cases[] = {
      {"c:\\nothing", platform::kErrFileNotFound},
      {"", platform::kErrFileNotFound},
      {"  ", platform::kErrFileNotFound},
      {"qv-not-on-path", platform::kErrFileNotFound},
      // The current directory is the folder being browsed: its files are not programs found by name.
      {"localtool", platform::kErrFileNotFound},
      {"c:\\folder", platform::kErrPathFileAccess},
      {"c:\\plain.sh", platform::kErrPathFileAccess},   // no execute permission
      {"c:\\noshebang", platform::kErrPathFileAccess},  // no program format: never handed to a shell
      {"x:\\tool", platform::kErrDeviceUnavailable},
  };
  for (const Case& c : cases) {
    try {
      platform::StartProgram(drives, QString::fromLatin1(c.program), QStringLiteral("c:\\plain.sh"));
      // Reached only when nothing was thrown.
      ADD_FAILURE() << c.program << " started";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.program;
    }
  }
  EXPECT_FALSE(QFile::exists(map.host("c/ran")));
  // A child made for a failed start has to be reaped as well.
  EXPECT_EQ(OwnZombies(), 0);
}

TEST_F(ProcessLaunch, ACommandLineIsOneProgramPathWhereItNamesOneElseSplitAtItsFirstBlank) {
  struct Case {
    const char* line;
    QStringList arguments;
  } const cases[] = {
      {"c:\\bin\\record me", {}},  // the whole line names the program, blank and all
      {"c:\\bin\\RECORD ME", {}},
      // The blanks around the argument go; those inside it stay.
      {"qvlinger  two  blanks ", {"two  blanks"}},
  };
  for (const Case& c : cases) {
    // Without this, the record of the case before would satisfy the wait at once.
    recorder.Forget();
    platform::StartCommandLine(drives, QString::fromLatin1(c.line));
    const auto runs = AwaitRuns(1);
    ASSERT_EQ(runs.size(), 1) << c.line;
    EXPECT_EQ(runs[0].arguments, c.arguments) << c.line;
    ::kill(static_cast<pid_t>(runs[0].pid), SIGKILL);  // the lingering one
  }
  try {
    // The path names no file whole, and has no blank to split at, so it ends as a file not found.
    platform::StartCommandLine(drives, QStringLiteral("c:\\windows\\notepad.exe"));
    ADD_FAILURE() << "started";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrFileNotFound);
  }
}

}  // namespace
