#pragma once

#include <QString>
#include <optional>

namespace platform {

class Drives;

// Starting programs. A start is one program and at most one argument, handed
// to the program as they are: never through a shell, so no name or argument
// can run anything else. The program is a DOS path (it names its folder or
// drive), or a bare name, which is looked for on PATH. The started program is
// detached from the viewer: it runs in a session of its own, outlives the
// viewer, leaves no zombie, and reads from and writes to /dev/null instead of
// the viewer's terminal. It starts in the current directory.
//
// Throws platform::Error: 53 when the program does not exist, 75 when it is
// a folder, may not be executed or does not start (not a program file).
void StartProgram(const Drives& drives, const QString& program, const std::optional<QString>& argument);

// Starts a whole command line (a configured editor), without the blanks
// around it: the line as one program path when it names an existing file,
// else the part before its first blank as the program and the rest, trimmed,
// as its one argument. Errors as StartProgram; an empty line is a program
// that does not exist.
void StartCommandLine(const Drives& drives, const QString& commandLine);

}  // namespace platform
