/*
 * Gives tests a temporary folder tree, with XDG_CONFIG_HOME pointing at its config folder while
 * the sandbox lives. Files are made and read by relative path, parent folders being created on the
 * way. The variable is process-wide, so overlapping sandboxes must end in reverse order.
 */
#include "support/sandbox.h"

#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testing_support {

Sandbox::Sandbox()
    : oldConfigHome_(qgetenv("XDG_CONFIG_HOME")),
      hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
  // Checked before the environment changes: a constructor that throws gets no destructor call to
  // put it back.
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
}

// Contents go before their folder (FTW_DEPTH), and links are removed, not followed (FTW_PHYS). The
// callback returns 0 even when a removal fails, so the walk goes on.
Sandbox::~Sandbox() {
  // By the bytes of each name: QTemporaryDir misses names that are not UTF-8.
  ::nftw(
      QFile::encodeName(root()).constData(),
      [](const char* path, const struct stat*, int, FTW*) { return ::remove(path), 0; }, 32,
      FTW_DEPTH | FTW_PHYS);
  if (hadConfigHome_)
    qputenv("XDG_CONFIG_HOME", oldConfigHome_);
  else
    qunsetenv("XDG_CONFIG_HOME");
}

QString Sandbox::write(const QString& relative, const QByteArray& bytes) const {
  const QString file = path(relative);
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write test file");
  return file;
}

QString Sandbox::mkdir(const QString& relative) const {
  const QString dir = path(relative);
  QDir().mkpath(dir);
  return dir;
}

// An existing file of that name makes this throw.
QString Sandbox::fifo(const QString& relative) const {
  const QString file = path(relative);
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (mkfifo(QFile::encodeName(file).constData(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
  return file;
}

// A file that cannot be opened reads as empty.
QByteArray Sandbox::read(const QString& relative) const {
  QFile in(path(relative));
  if (!in.open(QIODevice::ReadOnly)) return {};
  return in.readAll();
}

// A variable set but empty counts as unset.
QString CorpusDir() {
  const QString chosen = qEnvironmentVariable("QUORVIN_CORPUS_DIR");
  return chosen.isEmpty() ? QStringLiteral(QUORVIN_CORPUS_DIR) : chosen;
}

QString CorpusPath(const QString& relative) { return QDir(CorpusDir()).filePath(relative); }

// Empty when the folder exists, otherwise the reason.
std::string CorpusMissing() {
  if (QFileInfo(CorpusDir()).isDir()) return {};
  return "needs the sample files, not found at " + CorpusDir().toStdString() +
         " (set QUORVIN_CORPUS_DIR, or the CMake cache entry of that name)";
}

}  // namespace testing_support
