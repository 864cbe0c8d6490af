#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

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

// The shared sample files, for tests that show real files made by other tools.
QString CorpusPath(const QString& relative);

}  // namespace testing_support
