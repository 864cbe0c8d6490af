#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <array>
#include <vector>

namespace {

CommandLine Parse(const std::vector<const char*>& arguments) {
  std::array<const char*, 8> argv{"quorvin"};
  std::copy(arguments.begin(), arguments.end(), argv.begin() + 1);
  return ParseCommandLine(static_cast<int>(arguments.size() + 1), argv.data());
}

TEST(CommandLine, ArgumentsGiveTheStartOrTheTextOrAUsageError) {
  struct Case {
    std::vector<const char*> arguments;
    CommandLine::Action action;
    const char* path;
  } const cases[] = {
      {{}, CommandLine::kStart, ""},
      {{"/tmp/a b.txt"}, CommandLine::kStart, "/tmp/a b.txt"},
      {{"relative/dir"}, CommandLine::kStart, "relative/dir"},
      {{"-"}, CommandLine::kStart, "-"},  // a file named "-"
      {{"--", "-file"}, CommandLine::kStart, "-file"},
      // every byte kept, in the host-path text form, whatever the locale
      {{"caf\xE9/a\\b.txt"}, CommandLine::kStart, "caf\uFFFDE9/a\uFFFD5Cb.txt"},
      {{"--help"}, CommandLine::kHelp, ""},
      {{"-h"}, CommandLine::kHelp, ""},
      {{"a.txt", "--version"}, CommandLine::kVersion, ""},
      {{"--frobnicate"}, CommandLine::kUsageError, ""},
      {{"-x", "--help"}, CommandLine::kUsageError, ""},
      {{"a.txt", "b.txt"}, CommandLine::kUsageError, ""},
      {{""}, CommandLine::kUsageError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.path, QString::fromUtf8(c.path));
    EXPECT_EQ(line.error.isEmpty(), c.action != CommandLine::kUsageError);
  }
}

// The built program, without a display: --help and --version print and end
// at once, a bad option says so on stderr and exits 2, and none of them opens
// a window (there is no display to open one on).
TEST(CommandLine, TheProgramPrintsAndExitsWithoutAWindow) {
  struct Case {
    QStringList arguments;
    int exitCode;
    const char* out;  // the start of stdout
    const char* err;  // the start of stderr
  } const cases[] = {
      {{"--help"}, 0, "Usage: quorvin [PATH]\n", ""},
      {{"--version"}, 0, "Quorvin!! 0.90\n", ""},
      {{"--bogus"}, 2, "", "quorvin: unknown option --bogus\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front().toStdString());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUORVIN_BINARY), c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exitCode);
    const QByteArray out = program.readAllStandardOutput(), err = program.readAllStandardError();
    EXPECT_TRUE(out.startsWith(c.out)) << out.constData();
    EXPECT_TRUE(err.startsWith(c.err)) << err.constData();
    if (c.exitCode == 0) {
      EXPECT_TRUE(err.isEmpty()) << err.constData();
    }
  }
}

}  // namespace
