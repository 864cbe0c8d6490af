/*
 * Follows the settings from the INI file into the store, from there into the dialog's controls and
 * copies, and back again on OK. Most tests write the file first, because the program reads it at
 * start; once it runs, LoadSettings() is needed to read a changed file. Open() builds a new dialog
 * from the store each time, so edits dropped by Cancel are gone at the next Open(). Message boxes,
 * beeps and file dialogs are recorded in ui, which also supplies the answers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "setting_fixture.h"

namespace {

using testing_support::SettingDialogTest;

// Only 8 of the 29 keys, so that loading has to fill in defaults for the others, such as the
// shortcuts besides number 3.
const QByteArray kStoredIni =
    "[View]\nMode=1\n[Dir]\nEdit=c:\\tools\\vi.exe\nShort3=e:\\\n[Cap]\n3=ｼｮｰﾄ\n"
    "[Pattern]\nFilter=*.abc;*.txt\nMode=1\n[Auto]\nTime=25\nMCI=1\n";

TEST_F(SettingDialogTest, LoadingFillsEveryControlFromTheStore) {
  WriteIni(kStoredIni);
  Form3& d = Open();
  EXPECT_EQ(d.Text1.Text(), "*.abc;*.txt");
  EXPECT_EQ(d.EditorCopy, "c:\\tools\\vi.exe");
  EXPECT_EQ(d.Label3.Caption(), "vi.exe");
  EXPECT_TRUE(d.Check3D3.Value());
  EXPECT_EQ(d.HScroll1.Value(), 25);
  EXPECT_EQ(d.Label1.Caption(), "2.5");
  EXPECT_TRUE(d.Check3D1.Value());
  // This box comes from Mode in [View], while Check3D3 above comes from the key of the same name
  // in [Pattern].
  EXPECT_TRUE(d.Check3D2.Value());
  EXPECT_EQ(d.ShortcutCopy[3], "e:\\");
  EXPECT_EQ(d.ShortcutCopy[0], "c:\\quorvin") << "the program's directory by default";
  EXPECT_EQ(d.Text2[3].Text(), "ｼｮｰﾄ");
  EXPECT_EQ(d.Text2[9].Text(), "9");

  WriteIni("[Pattern]\nMode=0\n[Auto]\nMCI=0\n");
  Form3& fresh = Open();
  // The program is already running, so the Open() before this did not read the new file; the
  // Open() after it shows the reloaded store.
  settings->LoadSettings();
  Form3& again = Open();
  // The fixture keeps the dialog in an optional and builds each new one in the same storage. A
  // reference from an earlier Open() therefore names the newest dialog, not the one it was taken
  // from.
  EXPECT_EQ(&fresh, &again);
  EXPECT_FALSE(again.Check3D3.Value());
  EXPECT_FALSE(again.Check3D1.Value());
  EXPECT_FALSE(again.Check3D2.Value()) << "View Mode is missing now";
}

TEST_F(SettingDialogTest, TheSecondsLabelFollowsTheScrollBar) {
  // Whole seconds lose their fraction: 10 tenths give "1", not "1.0", while 25 give "2.5".
  const struct {
    int tenths;
    const char* text;
  } cases[] = {{1, "0.1"}, {5, "0.5"}, {10, "1"}, {25, "2.5"}, {99, "9.9"}, {100, "10"}};
  Form3& d = Open();
  for (const auto& c : cases) {
    d.HScroll1.SetValue(c.tenths);
    EXPECT_EQ(d.Label1.Caption(), c.text) << c.tenths;
    EXPECT_EQ(SecondsText(c.tenths), c.text);
  }
  d.HScroll1.SetFocus();
  // Home takes the bar from 100, where the loop left it, to its minimum of 1.
  QTest::keyClick(d.HScroll1.widget(), Qt::Key_Home);
  EXPECT_EQ(d.Label1.Caption(), "0.1") << "a user's move too";
}

// A stored step time the bar cannot show: the nearest end on the bar and its
// label; the store keeps its value unless OK takes the bar's.
TEST_F(SettingDialogTest, AStepTimeOutsideTheBarShowsTheNearestEndUntilOk) {
  const struct {
    const char* stored;
    int shown;
    const char* label;
  } cases[] = {{"0", 1, "0.1"}, {"-3", 1, "0.1"}, {"500", 100, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteIni(QByteArray("[Auto]\nTime=") + c.stored + "\n");
    // On the first pass the program has not started, and Open() reads the file as it starts; on
    // later passes the store must be told to read it again.
    if (form) settings->LoadSettings();
    const int16_t stored = static_cast<int16_t>(QByteArray(c.stored).toInt());
    Form3& d = Open();
    EXPECT_EQ(settings->AutoInterval, stored);
    EXPECT_EQ(d.HScroll1.Value(), c.shown);
    EXPECT_EQ(d.Label1.Caption(), c.label);
    d.Command3_Click();
    EXPECT_EQ(settings->AutoInterval, stored) << "cancelled";
    // A second dialog, since the first was cancelled. For a stored 500 the bar stands at 100, and
    // OK puts that 100 into the store.
    Open().Command2_Click();
    EXPECT_EQ(settings->AutoInterval, c.shown) << "confirmed";
  }
}

TEST_F(SettingDialogTest, OkWithoutAChangeRewritesAll29KeysWithTheSameValues) {
  WriteIni(kStoredIni);
  Start();
  // A copy, because OK writes into the store itself and there would be nothing left to compare
  // with.
  const SettingsStore loaded = *settings;
  Open().Command2_Click();
  const QByteArray first = Ini();
  // Counts keys by their equals signs, which holds as long as no value contains one; a new value
  // with "=" in it would upset the number.
  EXPECT_EQ(first.count('='), 29);
  for (const auto& [section, key, value] :
       std::vector<std::tuple<const char*, const char*, const char*>>{{"Main", "PosM", "990,1230,4890,4110"},
                                                                      {"View", "Mode", "1"},
                                                                      {"Dir", "Edit", "c:\\tools\\vi.exe"},
                                                                      {"Dir", "Short3", "e:\\"},
                                                                      {"Dir", "Short0", "c:\\quorvin"},
                                                                      {"Cap", "3", "ｼｮｰﾄ"},
                                                                      {"Pattern", "Filter", "*.abc;*.txt"},
                                                                      {"Auto", "Time", "25"},
                                                                      {"Auto", "MCI", "1"}}) {
    EXPECT_EQ(profiles.ReadValue(section, key, "Quorvin.INI").value_or("(missing)"), value) << key;
  }
  EXPECT_EQ(settings->ShortcutDir, loaded.ShortcutDir);
  EXPECT_EQ(settings->ShortcutCaption, loaded.ShortcutCaption);
  EXPECT_EQ(settings->FilterPattern, loaded.FilterPattern);
  EXPECT_EQ(settings->DialogCancelled, 0) << "OK leaves it as the caller set it";

  // Compares the whole text, so a save that adds keys again or changes their order or spelling
  // shows up here.
  Open().Command2_Click();
  EXPECT_EQ(Ini(), first) << "the second save writes the same";
}

TEST_F(SettingDialogTest, RegisteringGivesTheFileListsDirectoryAndCancelKeepsEverything) {
  Start();
  form->Drive1.SetDrive("e:");
  ASSERT_EQ(form->File1.Path(), "e:\\");
  // Saving once puts a complete file on the disk, which the cancelled dialog below must leave
  // unchanged to the byte.
  Open().Command2_Click();
  const QByteArray saved = Ini();
  const auto before = settings->ShortcutDir;

  Form3& d = Open();
  // Takes the directory the file list shows, "e:\", into the dialog's own copy; the store gets it
  // only with OK.
  d.Command1_Click(3);
  EXPECT_EQ(d.ShortcutCopy[3], "e:\\");
  d.Text2[3].SetText("E");
  d.Command3_Click();
  EXPECT_EQ(settings->DialogCancelled, 1);
  EXPECT_EQ(settings->ShortcutDir, before);
  EXPECT_EQ(settings->ShortcutCaption[3], "3");
  EXPECT_EQ(Ini(), saved) << "cancel writes nothing";
  EXPECT_TRUE(d.Form.IsClosed());

  Form3& both = Open();
  // Real clicks this time, to check that each button of the array passes on its own index: 3 and 7
  // change, 2 keeps its default.
  QTest::mouseClick(both.Command1[3].widget(), Qt::LeftButton);
  QTest::mouseClick(both.Command1[7].widget(), Qt::LeftButton);
  both.Command2_Click();
  EXPECT_EQ(settings->ShortcutDir[3], "e:\\");
  EXPECT_EQ(settings->ShortcutDir[7], "e:\\");
  EXPECT_EQ(settings->ShortcutDir[2], "c:\\quorvin");
  EXPECT_EQ(profiles.ReadValue("Dir", "Short7", "Quorvin.INI").value_or(""), "e:\\");
}

TEST_F(SettingDialogTest, TheEditorsNameIsWhatFollowsTheLastBackslash) {
  // Without a backslash the whole text is the name, options included; with one at the end nothing
  // follows it and the label is empty.
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"c:\\windows\\notepad.exe", "notepad.exe"},
               {"notepad", "notepad"},
               {"gedit --new-window", "gedit --new-window"},
               {"c:\\tools\\", ""},
               {"", ""},
               {"c:\\エディタ\\秀丸.exe", "秀丸.exe"}};
  Form3& d = Open();
  for (const auto& c : cases) {
    d.EditorCopy = QString::fromUtf8(c.path);
    d.ShowEditorName();
    EXPECT_EQ(d.Label3.Caption(), QString::fromUtf8(c.name)) << c.path;
  }
}

TEST_F(SettingDialogTest, ChoosingTheEditorAsksForAProgramFileAndKeepsTheOldOneOnCancelOrError) {
  map.box().write("c/tools/vi", "#!/bin/sh\n");
  Form3& d = Open();
  // One answer for each click, in this order: a file on drive c:, a cancel, and a path that no
  // mapped drive contains.
  ui.fileAnswers = {map.host("c/tools/vi"), std::nullopt, QStringLiteral("/")};
  d.Command4_Click();
  ASSERT_EQ(ui.fileDialogs.size(), 1);
  // Refers to an entry of the recorded list, so it is used up before the next click adds another.
  const platform::FileDialogRequest& request = ui.fileDialogs[0];
  EXPECT_EQ(request.mode, platform::FileDialogRequest::Mode::kOpen);
  EXPECT_EQ(request.title, "ﾃｷｽﾄｴﾃﾞｨﾀの選択");
  ASSERT_EQ(request.filters.size(), 1);
  EXPECT_EQ(request.filters[0].description, "EXE File(*.exe)");
  EXPECT_EQ(request.filters[0].patterns, "*.exe");
  EXPECT_EQ(request.flags, 0x804);
  EXPECT_EQ(request.fileName, "");
  EXPECT_EQ(d.EditorCopy, "c:\\tools\\vi");
  EXPECT_EQ(d.Label3.Caption(), "vi");

  d.Command4_Click();  // cancelled
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(ui.beeps, 0);
  d.Command4_Click();  // a file outside every drive cannot be named
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].text, "エディタが見つかりませんでした");
  EXPECT_EQ(ui.boxes[0].title, "エラー");
  EXPECT_EQ(ui.boxes[0].flags, 48);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(d.EditorCopy, "c:\\tools\\vi");
  EXPECT_EQ(settings->EditorPath, "c:\\windows\\notepad.exe") << "only OK copies it";
  // The path still held is the one from the first click, so neither the cancel nor the error has
  // replaced it.
  d.Command2_Click();
  EXPECT_EQ(settings->EditorPath, "c:\\tools\\vi");
}

// Captions with blanks and Japanese are saved as typed; reading takes the
// blanks around a value off, as profile files do.
TEST_F(SettingDialogTest, CaptionsWithBlanksAndJapaneseAreSavedAsTyped) {
  Form3& d = Open();
  d.Text2[1].SetText("ｼｮｰﾄ 1");
  d.Text2[2].SetText(" 写真 ");
  d.Text2[3].SetText("");
  d.Command2_Click();
  EXPECT_EQ(settings->ShortcutCaption[1], "ｼｮｰﾄ 1");
  EXPECT_EQ(settings->ShortcutCaption[2], " 写真 ");
  // Reads the saved file back into the store; until here the store held the captions as typed,
  // blanks included.
  settings->LoadSettings();
  EXPECT_EQ(settings->ShortcutCaption[1], "ｼｮｰﾄ 1");
  EXPECT_EQ(settings->ShortcutCaption[2], "写真");
  // An empty caption is a value of its own: it comes back empty and not as the default "3".
  EXPECT_EQ(settings->ShortcutCaption[3], "");
}

TEST_F(SettingDialogTest, AReadOnlySettingsFileShowsTheMessageAndTheDialogStillCloses) {
  WriteIni(kStoredIni);
  const QString ini = map.windowsDir() + "/Quorvin.INI";
  // Done before the program starts, so loading works from a file it may read but not write.
  QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  Form3& d = Open();
  d.Text2[0].SetText("Top");
  d.Command2_Click();
  ASSERT_EQ(ui.boxes.size(), 1);
  EXPECT_EQ(ui.boxes[0].text, "ファイルが書き込みできません");
  EXPECT_EQ(ui.boxes[0].title, "エラー");
  EXPECT_EQ(ui.boxes[0].flags, 48);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(d.Form.IsClosed());
  // Store and file differ from here on: the new caption lives in the running program only.
  EXPECT_EQ(settings->ShortcutCaption[0], "Top") << "the store holds the new values";
  EXPECT_EQ(Ini(), kStoredIni) << "the file is as it was";
}

}  // namespace
