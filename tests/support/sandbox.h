#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace testing_support {

// A temporary folder for one test. XDG_CONFIG_HOME points into it while the
// sandbox lives, so the program's Windows directory is <root>/config/quorvin.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  QString root() const { return dir_.path(); }
  QString path(const QString& relative) const { return dir_.filePath(relative); }
  QString windowsDir() const { return path(QStringLiteral("config/quorvin")); }

  // Writes bytes to a file below the root, making the folders it needs.
  QString write(const QString& relative, const QByteArray& bytes) const;
  QString mkdir(const QString& relative) const;
  // A named pipe (FIFO) with no writer: opening it for reading waits forever.
  QString fifo(const QString& relative) const;
  QByteArray read(const QString& relative) const;

 private:
  QTemporaryDir dir_;
  QByteArray oldConfigHome_;
  bool hadConfigHome_;
};

// The shared sample files, for tests that show real files made by other tools:
// the folder $QUORVIN_CORPUS_DIR names, else the one the build was configured
// with (the CMake cache entry QUORVIN_CORPUS_DIR).
QString CorpusDir();
QString CorpusPath(const QString& relative);
// Why the sample files cannot be read; empty when they can.
std::string CorpusMissing();

}  // namespace testing_support

// At the start of a test that reads sample files: without them the test is
// reported as skipped, with where it looked, instead of failing or passing.
#define SKIP_WITHOUT_CORPUS()                                                                        \
  do {                                                                                               \
    if (const std::string why = testing_support::CorpusMissing(); !why.empty()) GTEST_SKIP() << why; \
  } while (false)
