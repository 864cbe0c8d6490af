// Starting programs from the file list and the editor menu item, through the
// associations of WIN.INI and the desktop's default applications, with a
// recording program in place of the programs a user has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <utility>

#include "support/program_session.h"
#include "support/recording_program.h"
#include "support/scoped_env.h"

namespace {

using testing_support::RecordingProgram;
using testing_support::ScopedEnv;

// The program in c:\files. The recording program is "qvrecord" on PATH, and
// "QvRecord" stored in c:\Tools and in "c:\my tools".
class Launch : public testing_support::ProgramUnderTest {
 protected:
  Launch() {
    map.box().write("config/quorvin/WIN.INI",
                    "[Extensions]\n"
                    "txt=qvrecord ^.txt\n"
                    "doc=c:\\TOOLS\\qvrecord ^.doc\n"
                    "gone=c:\\tools\\missing ^.gone\n"
                    "nocaret=qvrecord\n"
                    "mark=qvrecord ^.mark\n"
                    "blk=c:\\tools\\qvrecord   ^.blk\n");
    map.box().write("c/files/a.txt", "text");
    QDir::setCurrent(map.host("c/files"));
  }
  void StartProgram() {
    Start();
    form->Form.Show();
    form->Nonfil_idm_Click();  // every file listed, not only the filter's
  }
  // The file double-clicked: its first click has selected and shown it.
  void DoubleClick(const QString& name) {
    form->RefreshLists();
    form->File1.SetFileName(name);
    ASSERT_EQ(settings->CurrentName, name);
    form->File1_DblClick();
    EXPECT_EQ(settings->CurrentName, name) << "the selection stays";
  }
  QString Host(const QString& relative) const { return QFileInfo(map.host(relative)).absoluteFilePath(); }
  QList<RecordingProgram::Run> AwaitRuns(int count) const {
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.Runs().size() >= count; })) << count << " runs";
    return recorder.Runs();
  }
  // Nothing was started by what came before: a start that is known to work
  // is the only run recorded. Starts return once the program runs, so one
  // that had been made would have run before this one.
  void ExpectNothingStarted() {
    map.box().write("c/files/zz.mark", "x");
    DoubleClick(QStringLiteral("zz.mark"));
    const auto runs = AwaitRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/zz.mark")});
    recorder.Forget();
    QFile::remove(map.host("c/files/zz.mark"));
  }

  bool LinkSystemMime() const {
    map.box().mkdir("sys");
    return QFile::link(QStringLiteral("/usr/share/mime"), map.host("sys/mime"));
  }
  // A desktop entry in the user's applications folder.
  void InstallDesktopFile(const char* id, const QString& exec) const {
    map.box().write(QStringLiteral("share/applications/") + QString::fromLatin1(id),
                    "[Desktop Entry]\nType=Application\nName=Test\nExec=" + QFile::encodeName(exec) + "\n");
  }

  RecordingProgram recorder{map.host("bin/qvrecord"), map.host("records")};
  RecordingProgram stored{map.host("c/Tools/QvRecord"), map.host("records")};
  RecordingProgram blanks{map.host("c/my tools/QvRecord"), map.host("records")};
  ScopedEnv path_{"PATH", QFile::encodeName(map.host("bin")) + ':' + qgetenv("PATH")};
  // The desktop's folders: the user's in the sandbox, the system's holding
  // nothing but its MIME database, so no application of this machine is
  // ever started.
  bool systemMime_ = LinkSystemMime();
  ScopedEnv dataHome_{"XDG_DATA_HOME", QFile::encodeName(map.host("share"))};
  ScopedEnv dataDirs_{"XDG_DATA_DIRS", QFile::encodeName(map.host("sys"))};
  ScopedEnv configDirs_{"XDG_CONFIG_DIRS", QFile::encodeName(map.host("no-system-config"))};
  ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", std::nullopt};
};

TEST_F(Launch, ADoubleClickStartsTheAssociatedProgramWithTheFileAsItsOneArgument) {
  map.box().write("c/files/b.doc", "doc");
  map.box().write("c/files/c.blk", "blank");
  StartProgram();
  QListView* view = static_cast<QListView*>(form->File1.widget());
  view->doItemsLayout();
  const QPoint row = view->visualRect(view->model()->index(0, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row);
  auto runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/a.txt")}) << "a bare program, found on PATH";
  recorder.Forget();

  DoubleClick(QStringLiteral("b.doc"));  // the program as stored in c:\Tools
  runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/b.doc")});
  recorder.Forget();

  DoubleClick(QStringLiteral("c.blk"));  // more blanks in front of " ^." than one
  runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/c.blk")});
  EXPECT_EQ(ui.boxes.size(), 0);
}

TEST_F(Launch, WhatCannotBeStartedEndsSilently) {
  for (const char* name : {"x.gone", "x.nocaret", "x.qvx", "trailing.", "data.exe"})
    map.box().write(QStringLiteral("c/files/") + QString::fromLatin1(name), "#!/bin/sh\ntouch ran\n");
  // The value without " ^." would on the classic platform run the file itself.
  QFile::setPermissions(map.host("c/files/x.nocaret"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  StartProgram();
  for (const char* name : {"x.gone", "x.nocaret", "x.qvx", "trailing.", "data.exe"}) {
    SCOPED_TRACE(name);
    DoubleClick(QString::fromLatin1(name));
    ExpectNothingStarted();
  }
  EXPECT_FALSE(QFile::exists(map.host("c/files/ran")));
  EXPECT_EQ(ui.boxes.size(), 0);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(Launch, AProgramFileStartsItselfWithNoArgument) {
  RecordingProgram exe{map.host("c/files/tool.exe"), map.host("records")};
  StartProgram();
  DoubleClick(QStringLiteral("tool.exe"));
  const auto runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList());
}

TEST_F(Launch, HostileFileNamesReachTheProgramAsOneArgumentAndRunNothingElse) {
  const QStringList names = {
      "$(touch pwned).txt", "`touch pwned`.txt",  "a;touch pwned.txt", "a|touch pwned.txt",
      "a&&touch pwned.txt", "q\"u'ote.txt",       "new\nline.txt",     "-rf.txt",
      "with  blanks .txt",  "日本語 ファイル.txt"};
  for (const QString& name : names) map.box().write(QStringLiteral("c/files/") + name, "x");
  StartProgram();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    DoubleClick(name);
    const auto runs = AwaitRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].arguments, QStringList{Host(QStringLiteral("c/files/") + name)});
    recorder.Forget();
  }
  EXPECT_FALSE(QFile::exists(map.host("c/files/pwned")));
  EXPECT_FALSE(QFile::exists(map.host("pwned")));
}

// A name that is not UTF-8, or holds a "\\", reaches the program with its bytes.
TEST_F(Launch, NamesThatAreNotUtf8ReachTheProgramWithTheirBytes) {
  const QByteArray dir = QFile::encodeName(map.host("c/files")) + '/';
  const std::pair<QByteArray, QString> names[] = {
      {"\x93\xFA\x96\x7B.txt", QString::fromUtf8("日本.txt")},
      {"caf\xE9.txt", QStringLiteral("caf\uFFFDE9.txt")},
      {"a\\b.txt", QStringLiteral("a\uFFFD5Cb.txt")},
  };
  for (const auto& [bytes, shown] : names) ::close(::open(dir + bytes, O_CREAT | O_WRONLY, 0644));
  StartProgram();
  for (const auto& [bytes, shown] : names) {
    SCOPED_TRACE(shown.toStdString());
    DoubleClick(shown);
    const auto runs = AwaitRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].bytes, QList<QByteArray>{dir + bytes});
    recorder.Forget();
  }
}

// A type only the user's own MIME database knows, whose default only the
// user's mimeapps.list names, on a machine where xdg-open cannot open it (it
// sniffs the contents, finds text/plain and no opener, and exits 3): the
// chosen program starts with the file, and xdg-open is never asked.
TEST_F(Launch, WithoutAWinIniEntryTheProgramTheDesktopChoseOpensTheFile) {
  if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
    GTEST_SKIP() << "update-mime-database is not installed (scripts/setup.sh installs shared-mime-info)";
  map.box().write("share/mime/packages/quorvin-test.xml",
                  "<?xml version=\"1.0\"?>\n"
                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                  "  <mime-type type=\"application/x-quorvin-test\"><glob pattern=\"*.qvt\"/></mime-type>\n"
                  "</mime-info>\n");
  ASSERT_EQ(QProcess::execute(QStringLiteral("update-mime-database"), {map.host("share/mime")}), 0);
  InstallDesktopFile("quorvin-test-recorder.desktop", recorder.path() + QStringLiteral(" %f"));
  InstallDesktopFile("quorvin-test-broken.desktop", map.host("bin/not-there") + QStringLiteral(" %f"));
  map.box().write("config/mimeapps.list",
                  "[Default Applications]\napplication/x-quorvin-test=quorvin-test-recorder.desktop;\n"
                  "text/x-csrc=quorvin-test-broken.desktop;\n");
  const char* const noOpener = "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > \"$0.asked\"\nexit 3\n";
  map.box().write("bin/xdg-open", noOpener);
  QFile::setPermissions(map.host("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  map.box().write("c/files/doc.qvt", "plain text to file(1)\n");
  map.box().write("c/files/prog.c", "int main;\n");
  StartProgram();

  DoubleClick(QStringLiteral("doc.qvt"));
  const auto runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/doc.qvt")});
  recorder.Forget();

  // A default whose program is missing, and a type without any: silence.
  for (const char* name : {"prog.c", "x.qvx"}) {
    SCOPED_TRACE(name);
    map.box().write(QStringLiteral("c/files/") + QString::fromLatin1(name), "x");
    DoubleClick(QString::fromLatin1(name));
    ExpectNothingStarted();
  }
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(ui.beeps, 0);

  // An entry with an empty value is there: it leaves the type without a
  // program instead of handing it to the desktop.
  map.box().write("config/quorvin/WIN.INI", "[Extensions]\nmark=qvrecord ^.mark\nqvt=\n");
  DoubleClick(QStringLiteral("doc.qvt"));
  ExpectNothingStarted();
  EXPECT_FALSE(QFile::exists(map.host("bin/xdg-open.asked"))) << "xdg-open is not asked";
}

// With the stored default editor, which exists on no Linux machine, "ｴﾃﾞｨﾀ"
// starts the desktop's default application for plain text, with no file;
// the settings file stays as it was.
TEST_F(Launch, TheMissingDefaultEditorGivesWayToTheDesktopsTextEditor) {
  InstallDesktopFile("quorvin-test-editor.desktop", recorder.path() + QStringLiteral(" %F"));
  map.box().write("config/mimeapps.list",
                  "[Default Applications]\ntext/plain=quorvin-test-editor.desktop;\n");
  map.box().write("config/quorvin/Quorvin.INI", "[Dir]\nEdit=c:\\windows\\notepad.exe\n");
  const QByteArray before = map.box().read("config/quorvin/Quorvin.INI");
  StartProgram();
  ASSERT_EQ(settings->EditorPath, "c:\\windows\\notepad.exe");
  form->Exted_idm.action()->trigger();
  const auto runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList());
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(settings->EditorPath, "c:\\windows\\notepad.exe");
  EXPECT_EQ(map.box().read("config/quorvin/Quorvin.INI"), before);
  recorder.Forget();

  // The same text with another case is a setting the user made: it is tried
  // as it stands, and reported.
  settings->EditorPath = "C:\\WINDOWS\\NOTEPAD.EXE";
  form->Exted_idm.action()->trigger();
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].text, QStringLiteral("エディタが見つかりませんでした"));
}

TEST_F(Launch, TheEditorStartsWithNoFileAndOneThatCannotStartIsReported) {
  map.box().write("c/Tools/notes.txt", "not a program");
  StartProgram();
  struct Case {
    const char* editorPath;
    std::optional<QStringList> arguments;  // nullopt: the message
  } const cases[] = {
      {"c:\\windows\\notepad.exe", std::nullopt},  // the default setting
      {"c:\\tools\\QvRecord", QStringList()},
      {"c:\\my tools\\QvRecord", QStringList()},  // blanks in the path
      {"qvrecord --new-window", QStringList{"--new-window"}},
      // Blanks around the line or its argument belong to neither.
      {"qvrecord ", QStringList()},
      {" c:\\my tools\\QvRecord ", QStringList()},
      {"qvrecord  --new-window ", QStringList{"--new-window"}},
      {"", std::nullopt},
      {"c:\\tools", std::nullopt},             // a folder
      {"c:\\tools\\notes.txt", std::nullopt},  // no execute permission
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editorPath);
    settings->EditorPath = QString::fromLatin1(c.editorPath);
    ui.boxes.clear();
    ui.beeps = 0;
    form->Exted_idm.action()->trigger();
    if (!c.arguments) {
      ASSERT_EQ(ui.boxes.size(), 1);
      EXPECT_EQ(ui.boxes[0].text, QStringLiteral("エディタが見つかりませんでした"));
      EXPECT_EQ(ui.boxes[0].title, QStringLiteral("エラー"));
      EXPECT_EQ(ui.boxes[0].flags, 48);
      EXPECT_EQ(ui.beeps, 1);
      ExpectNothingStarted();
      continue;
    }
    EXPECT_EQ(ui.boxes.size(), 0);
    const auto runs = AwaitRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].arguments, *c.arguments);
    recorder.Forget();
  }
}

TEST_F(Launch, AWinIniThatIsMissingJunkCp932OrOverlongNeverBreaksTheLaunch) {
  map.box().write("c/files/x.long", "x");
  // Only 80 characters of a value are seen: a " ^." past them is not there.
  const QByteArray late = "qvrecord" + QByteArray(71, ' ') + "x ^.long" + QByteArray(213, 'y');
  const QByteArray cut = "qvrecord ^." + QByteArray(289, 'y');
  struct Case {
    const char* what;
    std::optional<QByteArray> content;  // nullopt: no WIN.INI
    bool starts;
  } const cases[] = {
      {"missing", std::nullopt, false},
      {"junk", QByteArray("\x00\xff\xfe[Ext\x01=\x9f\nlong\x00=qvrecord ^.long\n\x00", 34), false},
      {"cp932", "; \x93\xfa\x96\x7b\x8c\xea\r\n[Extensions]\r\nlong=qvrecord ^.long\r\n", true},
      {"300 characters, cut before its ^.", "[Extensions]\nlong=" + late + "\n", false},
      {"300 characters, cut after its ^.", "[Extensions]\nlong=" + cut + "\n", true},
  };
  StartProgram();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(map.host("config/quorvin/WIN.INI"));
    if (c.content) map.box().write("config/quorvin/WIN.INI", *c.content);
    DoubleClick(QStringLiteral("x.long"));
    if (c.starts) {
      const auto runs = AwaitRuns(1);
      ASSERT_EQ(runs.size(), 1);
      EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/x.long")});
      recorder.Forget();
    }
    map.box().write("config/quorvin/WIN.INI", "[Extensions]\nmark=qvrecord ^.mark\n");
    ExpectNothingStarted();
  }
}

}  // namespace
