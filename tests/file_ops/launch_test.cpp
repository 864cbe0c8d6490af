// Starting programs from the file list and the editor menu item, through the
// associations of WIN.INI and the desktop's default applications, with a
// recording program in place of the programs a user has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QListView>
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

  RecordingProgram recorder{map.host("bin/qvrecord"), map.host("records")};
  RecordingProgram stored{map.host("c/Tools/QvRecord"), map.host("records")};
  RecordingProgram blanks{map.host("c/my tools/QvRecord"), map.host("records")};
  ScopedEnv path_{"PATH", QFile::encodeName(map.host("bin")) + ':' + qgetenv("PATH")};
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

TEST_F(Launch, WithoutAWinIniEntryTheDesktopsDefaultApplicationOpensTheFile) {
  map.box().write("config/quorvin/WIN.INI", "[Extensions]\nmark=qvrecord ^.mark\n");
  map.box().write("c/files/notes.txt", "plain text\n");
  map.box().write("share/applications/quorvin-test-recorder.desktop",
                  "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                      QFile::encodeName(recorder.path()) + " %f\nMimeType=text/plain;\n");
  map.box().write("config/mimeapps.list",
                  "[Default Applications]\ntext/plain=quorvin-test-recorder.desktop;\n");
  ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(map.host("share")));
  ScopedEnv configDirs("XDG_CONFIG_DIRS", QFile::encodeName(map.host("no-system-config")));
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::nullopt);  // xdg-open's own lookup, on every desktop
  // xdg-open consults the associations only where there is a display.
  ScopedEnv display("DISPLAY", qEnvironmentVariableIsSet("DISPLAY") ? qgetenv("DISPLAY") : QByteArray(":99"));
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
    GTEST_SKIP() << "xdg-open is not installed (scripts/setup.sh installs xdg-utils)";
  StartProgram();
  DoubleClick(QStringLiteral("notes.txt"));
  const auto runs = AwaitRuns(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].arguments, QStringList{Host("c/files/notes.txt")});
  recorder.Forget();

  // An entry with an empty value is there: it leaves the type without a
  // program instead of handing it to the desktop. A recording xdg-open ahead
  // of the real one on PATH tells at once whether it was asked.
  RecordingProgram xdgOpen{map.host("bin/xdg-open"), map.host("records")};
  map.box().write("config/quorvin/WIN.INI", "[Extensions]\nmark=qvrecord ^.mark\ntxt=\n");
  DoubleClick(QStringLiteral("notes.txt"));
  ExpectNothingStarted();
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
