#pragma once

// The program on a drive map for the file commands: started in c:\work, the
// Trash in the sandbox, the name dialog answered from the keyboard.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "support/modal_dialog_script.h"
#include "support/program_session.h"

namespace testing_support {

inline const char* const kCopyFailed = "コピーできませんでした";
inline const char* const kDeleteFailed = "ファイルが消せません";
inline const char* const kRenameFailed = "リネームできませんでした";
inline const char* const kRenameDirFailed = "ディレクトリリネームできませんでした";
inline const char* const kMakeDirFailed = "ディレクトリが作成できませんでした";

// What a command's name dialog showed, if it opened.
struct Dialog {
  bool opened;
  QString caption;
  QString text;
};

// The program started in c:\work: a.txt, b.txt and the folder sub, beside
// c:\empty and c:\hidden (whose one file the filter hides).
class FileCommandsTest : public ProgramUnderTest {
 protected:
  FileCommandsTest() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(map.host("data")));
    map.box().write("c/work/a.txt", "alpha");
    map.box().write("c/work/b.txt", "beta");
    map.box().mkdir("c/work/sub");
    map.box().mkdir("c/empty");
    map.box().write("c/hidden/notes.doc", "notes");
    QDir::setCurrent(map.host("c/work"));
  }
  ~FileCommandsTest() override { qputenv("XDG_DATA_HOME", oldDataHome_); }

  QStringList Files() const {
    QStringList names;
    for (int i = 0; i < form->File1.ListCount(); ++i) names << form->File1.List(i);
    return names;
  }
  QStringList OnDisk(const char* dir) const {
    return QDir(map.host(dir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  // Every file and folder below dir with the bytes of each file.
  QStringList Tree(const char* dir) const {
    QStringList entries;
    QDirIterator it(map.host(dir), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString what = it.fileInfo().isDir() ? QStringLiteral("folder") : QString::fromUtf8(Read(path));
      entries << QDir(map.host(dir)).relativeFilePath(path) + u'=' + what;
    }
    entries.sort();
    return entries;
  }
  static QByteArray Read(const QString& hostPath) {
    QFile f(hostPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QByteArray TrashInfo(const char* name) const {
    QFile f(map.host(QStringLiteral("data/Trash/info/%1.trashinfo").arg(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void ExpectFailure(const char* message) const {
    ASSERT_EQ(ui.boxes.size(), 1) << message;
    EXPECT_EQ(ui.boxes[0].text, message);
    EXPECT_EQ(ui.boxes[0].title, "エラー");
    EXPECT_EQ(ui.boxes[0].flags, 48);
    EXPECT_EQ(ui.beeps, 1);
  }
  void ExpectQuiet() const {
    EXPECT_TRUE(ui.boxes.isEmpty()) << (ui.boxes.isEmpty() ? "" : ui.boxes[0].text.toStdString());
    EXPECT_EQ(ui.beeps, 0);
  }
  // Runs a command that opens the name dialog, answered by the script.
  Dialog Answer(void (Form1::*command)(), std::function<void()> keys) {
    ModalDialogScript user(std::move(keys));
    std::invoke(command, *form);
    EXPECT_FALSE(user.timedOut);
    return {user.opened, user.caption, user.text};
  }

 private:
  QByteArray oldDataHome_;
};

}  // namespace testing_support
