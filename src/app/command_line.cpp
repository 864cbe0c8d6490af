/*
 * Reads the arguments once, left to right, into one CommandLine, and holds the texts for --help
 * and --version. The first help, version or error found ends the parse, so "--help --bad" gives
 * help but "--bad --help" a usage error.
 */
#include "app/command_line.h"

#include "platform/core/files/host_name.h"

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool options = true;
  // Index 0 is the program's own name.
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      return {CommandLine::kHelp, {}, {}};
    } else if (options && argument == "--version") {
      return {CommandLine::kVersion, {}, {}};
    } else if (options && argument.startsWith('-') && argument.size() > 1) {
      // A lone "-" fails the size test and is taken as a path.
      return {CommandLine::kUsageError,
              {},
              QStringLiteral("unknown option %1").arg(platform::HostPathText(argument))};
    } else if (!line.path.isEmpty()) {
      // A non-empty path doubles as the mark that one was given.
      return {CommandLine::kUsageError, {}, QStringLiteral("only one file or folder may be given")};
    } else {
      line.path = platform::HostPathText(argument);  // every byte of it, as the disk spells it
      // Accepting an empty path would look like none given: the normal start.
      if (line.path.isEmpty())
        return {CommandLine::kUsageError, {}, QStringLiteral("an empty file name was given")};
    }
  }
  return line;
}

QString HelpText() {
  return QStringLiteral(
      "Usage: quorvin [PATH]\n"
      "A file browser and quick viewer with a Japanese interface.\n"
      "\n"
      "  PATH       a file to select and show, or a folder to open\n"
      "  --help     show this text and exit\n"
      "  --version  show the version and exit\n");
}

QString VersionText() { return QStringLiteral("Quorvin!! " QUORVIN_VERSION "\n"); }
