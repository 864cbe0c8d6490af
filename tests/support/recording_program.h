#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace testing_support {

// A small program that records how it was started: each run writes the
// number of its arguments and the arguments (each ended by a NUL byte) to a
// file of its own, named after its
// process id, in a records folder. With `linger` it then stays running (as
// `sleep`, under the same process id) until it is killed.
class RecordingProgram {
 public:
  RecordingProgram(const QString& path, const QString& recordsDir, bool linger = false)
      : path_(path), records_(recordsDir) {
    QDir().mkpath(recordsDir);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    const QByteArray dir = QFile::encodeName(recordsDir);
    const QByteArray text =
        "#!/bin/sh\n"
        "printf '%s\\0' \"$#\" \"$@\" > '" +
        dir + "/.run.'$$ && mv '" + dir + "/.run.'$$ '" + dir + "/run.'$$\n" +
        (linger ? "exec sleep 600\n" : "");
    if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size() ||
        !script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
      throw std::runtime_error("cannot write the recording program");
  }

  QString path() const { return path_; }

  struct Run {
    qint64 pid;
    QStringList arguments;
    QList<QByteArray> bytes;  // the same arguments as the program got them
  };
  // The runs recorded so far, in no particular order.
  QList<Run> Runs() const {
    QList<Run> runs;
    for (const QString& name : QDir(records_).entryList({QStringLiteral("run.*")}, QDir::Files)) {
      QFile file(records_ + u'/' + name);
      if (!file.open(QIODevice::ReadOnly)) continue;
      Run run{name.mid(4).toLongLong(), {}, {}};
      const QList<QByteArray> fields = file.readAll().split('\0');
      run.bytes = fields.mid(1, fields.front().toInt());
      for (const QByteArray& argument : run.bytes) run.arguments.append(QFile::decodeName(argument));
      runs.append(run);
    }
    return runs;
  }
  void Forget() const {
    for (const QString& name : QDir(records_).entryList({QStringLiteral("run.*")}, QDir::Files))
      QFile::remove(records_ + u'/' + name);
  }

 private:
  QString path_;
  QString records_;
};

}  // namespace testing_support
