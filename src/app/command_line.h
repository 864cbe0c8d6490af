#pragma once

#include <QString>

// What the program was asked on its command line:
//   quorvin            the normal start
//   quorvin PATH       the start at a file (selected and shown) or a folder
//   quorvin --help     a usage text on stdout, no window
//   quorvin --version  the name and version on stdout, no window
// "--" ends the options, so "quorvin -- -file" names the file "-file". Any
// other option, or a second path, is a usage error: a message for stderr.
struct CommandLine {
  enum Action { kStart, kHelp, kVersion, kUsageError };
  Action action = kStart;
  QString path;   // kStart: empty for the normal start
  QString error;  // kUsageError: the message, one line
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The texts --help and --version print, each ending in a line break.
QString HelpText();
QString VersionText();
