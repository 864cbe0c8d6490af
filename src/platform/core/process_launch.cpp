#include "platform/core/process_launch.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/core/drives.h"
#include "platform/core/error.h"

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

}  // namespace

void StartProgram(const Drives& drives, const QString& program, const std::optional<QString>& argument) {
  const QString host = ProgramHostPath(drives, program);
  const QFileInfo info(host);
  if (host.isEmpty() || !info.exists())
    throw Error(kErrFileNotFound, QStringLiteral("Program not found: %1").arg(program));
  if (info.isDir() || !info.isExecutable())
    throw Error(kErrPathFileAccess, QStringLiteral("Not a program that can be run: %1").arg(host));

  QProcess process;
  process.setProgram(info.absoluteFilePath());
  if (argument) process.setArguments({*argument});
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // Qt starts it in a session of its own through a second fork, and reports
  // a failing exec back before it returns.
  if (!process.startDetached())
    throw Error(kErrPathFileAccess, QStringLiteral("Cannot start %1: %2").arg(host, process.errorString()));
}

void StartCommandLine(const Drives& drives, const QString& commandLine) {
  // Blanks around the line, or between the program and its argument, are no
  // part of either: "editor " starts the editor with no argument at all.
  const QString line = commandLine.trimmed();
  const QString whole = ProgramHostPath(drives, line);
  const qsizetype blank = line.indexOf(u' ');
  if (blank < 0 || (!whole.isEmpty() && QFileInfo::exists(whole))) {
    StartProgram(drives, line, std::nullopt);  // reports a missing program too
    return;
  }
  StartProgram(drives, line.left(blank), line.mid(blank + 1).trimmed());
}

}  // namespace platform
