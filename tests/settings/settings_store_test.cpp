/*
 * Checks the settings store against a real ini file in a sandbox: defaults without a file, the
 * rules for reading values, and what a save does to the lines already there. The usual path is to
 * put a file, load it, change fields, save, and then compare the file's bytes or load them into a
 * fresh store. A fresh store matters because the first one would still hold the values in memory.
 * Shortcut defaults come from programDir, which some tests change between loads.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/core/encoding/strict_codec.h"
#include "settings_test_support.h"

namespace {

using testing_support::SameSettings;
using testing_support::SettingsFixture;

class Settings : public ::testing::Test, public SettingsFixture {};

// Each line gets its CR LF, the last one too, so results can be compared with the file byte for
// byte.
std::string CrLfLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The file the first save makes when nothing was there.
const std::string kDefaultFile = CrLfLines({
    "[Main]",
    "PosL=990,1230,7995,5790",
    "PosM=990,1230,4890,4110",
    "PosS=990,1230,2265,4110",
    "",
    "[View]",
    "Mode=0",
    "",
    "[Dir]",
    "Edit=c:\\windows\\notepad.exe",
    "Short0=c:\\apps\\quorvin",
    "Short1=c:\\apps\\quorvin",
    "Short2=c:\\apps\\quorvin",
    "Short3=c:\\apps\\quorvin",
    "Short4=c:\\apps\\quorvin",
    "Short5=c:\\apps\\quorvin",
    "Short6=c:\\apps\\quorvin",
    "Short7=c:\\apps\\quorvin",
    "Short8=c:\\apps\\quorvin",
    "Short9=c:\\apps\\quorvin",
    "",
    "[Cap]",
    "0=0",
    "1=1",
    "2=2",
    "3=3",
    "4=4",
    "5=5",
    "6=6",
    "7=7",
    "8=8",
    "9=9",
    "",
    "[Pattern]",
    "Filter=*.txt;*.bmp;*.dib;*.wmf;*.ico;*.wav;*.mid;*.avi",
    "Mode=0",
    "",
    "[Auto]",
    "Time=10",
    "MCI=0",
});

TEST_F(Settings, NoFileGivesExactlyTheDefaultsAndCreatesNothing) {
  store.LoadSettings();
  EXPECT_EQ(store.RectL, (WindowRect{990, 1230, 7995, 5790}));
  EXPECT_EQ(store.RectM, (WindowRect{990, 1230, 4890, 4110}));
  EXPECT_EQ(store.RectS, (WindowRect{990, 1230, 2265, 4110}));
  EXPECT_EQ(store.AutoImageSize, 0);
  EXPECT_EQ(store.EditorPath, "c:\\windows\\notepad.exe");
  for (int i = 0; i < 10; ++i) {
    // Without a file the shortcut folders follow the program's folder, and each caption is its own
    // digit.
    EXPECT_EQ(store.ShortcutDir[i], programDir);
    EXPECT_EQ(store.ShortcutCaption[i], QString::number(i));
  }
  EXPECT_EQ(store.FilterPattern, "*.txt;*.bmp;*.dib;*.wmf;*.ico;*.wav;*.mid;*.avi");
  EXPECT_EQ(store.StartAllFiles, 0);
  EXPECT_EQ(store.AutoInterval, 10);
  EXPECT_EQ(store.MciTimeFirst, 0);
  // Loading must not write: not even the folder for the file may appear.
  EXPECT_FALSE(QFileInfo::exists(sandbox.path("config")));
}

TEST_F(Settings, FirstSaveWritesThe29KeysInOrderAndASecondSaveChangesNothing) {
  store.LoadSettings();
  EXPECT_TRUE(store.SaveSettings());
  // The 29 keys are 3 positions, 1 view mode, 11 folders, 10 captions, 2 pattern values and 2
  // timer values.
  EXPECT_EQ(ini(), kDefaultFile);
  EXPECT_TRUE(store.SaveSettings());
  EXPECT_EQ(ini(), kDefaultFile);
}

TEST_F(Settings, EverySettingSurvivesASaveAndALoad) {
  // 32767 and -32768 are the limits that reading clamps to, so they have to pass unchanged.
  store.RectL = {-15, 0, 32767, -32768};
  store.RectM = {1, 2, 3, 4};
  store.RectS = {5, 6, 7, 8};
  store.AutoImageSize = 1;
  store.EditorPath = QString::fromUtf8("c:\\エディタ\\e.exe");
  for (int i = 0; i < 10; ++i) {
    store.ShortcutDir[i] = QStringLiteral("d:\\dir%1").arg(i);
    store.ShortcutCaption[i] = QString::fromUtf8("写真%1").arg(i);
  }
  store.FilterPattern = QStringLiteral("*.bmp");
  store.StartAllFiles = 1;
  store.AutoInterval = 25;
  store.MciTimeFirst = 1;
  EXPECT_TRUE(store.SaveSettings());
  SettingsStore loaded = freshStore();
  loaded.LoadSettings();
  EXPECT_TRUE(SameSettings(loaded, store)) << ini();
  EXPECT_NE(ini().find("PosL=-15,0,32767,-32768\r\n"), std::string::npos) << "no blanks, no other separator";
}

struct ValueCase {
  const char* lines;  // the file's content
  // A predicate instead of an expected value, because the cases look at fields of different types.
  std::function<bool(const SettingsStore&)> holds;
  const char* what;
};

TEST_F(Settings, ValuesAreReadByTheNumberAndRectangleRules) {
  const QString longValue = QString(100, u'x');
  const ValueCase cases[] = {
      {"[Main]\nPosL=990, 1230, 7995, 5790\n",
       [](auto& s) {
         return s.RectL == WindowRect{990, 1230, 7995, 5790};
       },
       "blanks after the commas"},
      {"[Main]\nPosL= 7 ,8x, -9,+10\n",
       [](auto& s) {
         // Reading a number skips blanks in front and stops at the first character that does not
         // fit: " 7 " gives 7, "8x" gives 8 and "+10" gives 10.
         return s.RectL == WindowRect{7, 8, -9, 10};
       },
       "each number ends at what cannot continue it"},
      {"[Main]\nPosL=1,2,3,4,5\n",
       [](auto& s) {
         return s.RectL == WindowRect{1, 2, 3, 4};
       },
       "more than four"},
      {"[Main]\nPosL=1,2,3\n",
       [](auto& s) {
         // Three numbers have only two commas, so the whole rectangle takes its default; the three
         // that could be read are not mixed with a default fourth.
         return s.RectL == WindowRect{990, 1230, 7995, 5790};
       },
       "fewer than three commas: the default"},
      {"[Main]\nPosM=\n",
       [](auto& s) {
         // An empty rectangle differs here from an empty number: Time= gives 0 and not its default
         // of 10.
         return s.RectM == WindowRect{990, 1230, 4890, 4110};
       },
       "empty rectangle: the default"},
      {"[Main]\nPosS=99999,-99999,1.9,a\n",
       [](auto& s) {
         // With three commas present each part is read by itself: 99999 is clamped to 32767,
         // -99999 to -32768, 1.9 ends at the point, and a gives 0 without bringing the default
         // back.
         return s.RectS == WindowRect{32767, -32768, 1, 0};
       },
       "out of range, fraction, letters"},
      {"[Auto]\nTime=abc\n", [](auto& s) { return s.AutoInterval == 0; }, "letters only"},
      {"[Auto]\nTime=\n", [](auto& s) { return s.AutoInterval == 0; }, "empty number"},
      {"[Auto]\nTime=1.5\n", [](auto& s) { return s.AutoInterval == 1; }, "fraction"},
      {"[Auto]\nTime=-\n", [](auto& s) { return s.AutoInterval == 0; }, "a sign alone"},
      {"[Auto]\nTime=123456789012345678901234567890\n", [](auto& s) { return s.AutoInterval == 32767; },
       "far out of range"},
      {"[View]\nMode=1x\n", [](auto& s) { return s.AutoImageSize == 1; }, "a 1 followed by a letter"},
      {"[Cap]\n0=  two words  \n", [](auto& s) { return s.ShortcutCaption[0] == "two words"; },
       "text trimmed"},
      {"[Cap]\n0=\n", [](auto& s) { return s.ShortcutCaption[0] == ""; }, "empty text is no default"},
  };
  for (const ValueCase& c : cases) {
    putIni(c.lines);
    // A new store for each case, so no value from the case before can make this one pass.
    SettingsStore s = freshStore();
    s.LoadSettings();
    EXPECT_TRUE(c.holds(s)) << c.what;
  }

  putIni(("[Dir]\nEdit=" + longValue + "\n").toUtf8());
  store.LoadSettings();
  EXPECT_EQ(store.EditorPath, longValue);  // read whole, so a save keeps it
}

TEST_F(Settings, AMissingShortcutFollowsTheProgramDirectoryUntilSaved) {
  std::string dir = "[Dir]\n";
  for (int i = 0; i < 10; ++i)
    if (i != 3) dir += "Short" + std::to_string(i) + "=e:\\s" + std::to_string(i) + "\n";
  putIni(QByteArray::fromStdString(dir));
  store.LoadSettings();
  EXPECT_EQ(store.ShortcutDir[3], programDir);
  EXPECT_EQ(store.ShortcutDir[4], "e:\\s4");
  // Short3 is still missing from the file, so the next load must take the new folder and not keep
  // the one it filled in before.
  programDir = QStringLiteral("c:\\moved");
  store.LoadSettings();
  EXPECT_EQ(store.ShortcutDir[3], "c:\\moved");
  // The save writes the default that was in use, c:\moved, as Short3. From then on the key exists
  // and programDir no longer matters.
  EXPECT_TRUE(store.SaveSettings());
  programDir = QStringLiteral("c:\\again");
  store.LoadSettings();
  EXPECT_EQ(store.ShortcutDir[3], "c:\\moved");
}

TEST_F(Settings, AWriteProtectedFileFailsTheSaveAndStaysAsItWas) {
  store.LoadSettings();
  EXPECT_TRUE(store.SaveSettings());
  const QString file = sandbox.path(kIni);
  // Renaming a finished copy over a file needs write access only to its folder, so the rename
  // alone would not be stopped by these bits. The save has to respect them itself.
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  store.RectM = {1, 2, 3, 4};
  store.ShortcutCaption[0] = QStringLiteral("changed");
  EXPECT_FALSE(store.SaveSettings());

  EXPECT_EQ(ini(), kDefaultFile);
  // A failed save leaves the changed values in memory, so they are not lost and can be saved
  // later.
  EXPECT_EQ(store.RectM, (WindowRect{1, 2, 3, 4}));
  EXPECT_EQ(store.ShortcutCaption[0], "changed");
}

TEST_F(Settings, SavingStopsAtTheFirstFailedWrite) {
  store.LoadSettings();
  store.ShortcutCaption[5] = QStringLiteral("two\nlines");  // no profile line can hold it
  EXPECT_FALSE(store.SaveSettings());
  // Keys are written in a fixed order and the ones before the failure do reach the file: it ends
  // after "4=4", and nothing from caption 5 on is there, not even the sections that follow.
  EXPECT_EQ(ini(), kDefaultFile.substr(0, kDefaultFile.find("5=5")));
}

// Comments, a foreign section, CR LF line ends, names in other cases.
const std::string kHandEdited = CrLfLines({
    "; Quorvin settings, edited by hand",
    "[main]",
    "posm = 100, 200, 300, 400",
    "",
    "[Colors]",
    "Back=192,192,192",
    "",
    "[CAP]",
    "; captions",
    "0 = Home",
});

TEST_F(Settings, AHandEditedFileKeepsEveryOtherLine) {
  putIni(QByteArray::fromStdString(kHandEdited));
  store.LoadSettings();
  EXPECT_EQ(store.RectM, (WindowRect{100, 200, 300, 400}));
  EXPECT_EQ(store.ShortcutCaption[0], "Home");
  EXPECT_TRUE(store.SaveSettings());
  std::string shortcuts;
  for (int i = 0; i < 10; ++i) shortcuts += "Short" + std::to_string(i) + "=c:\\apps\\quorvin\r\n";
  // A key that exists keeps its line, its spelling and the blanks around the equals sign; only the
  // value is replaced, so "posm = 100, 200, 300, 400" loses just the blanks after the commas.
  // Missing keys go to the end of their section, before the blank line, and missing sections go to
  // the end of the file. Section and key names match in any case.
  const std::string expected =
      CrLfLines({"; Quorvin settings, edited by hand",
                 "[main]",
                 "posm = 100,200,300,400",
                 "PosL=990,1230,7995,5790",
                 "PosS=990,1230,2265,4110",
                 "",
                 "[Colors]",
                 "Back=192,192,192",
                 "",
                 "[CAP]",
                 "; captions",
                 "0 = Home",
                 "1=1",
                 "2=2",
                 "3=3",
                 "4=4",
                 "5=5",
                 "6=6",
                 "7=7",
                 "8=8",
                 "9=9",
                 "",
                 "[View]",
                 "Mode=0",
                 "",
                 "[Dir]",
                 "Edit=c:\\windows\\notepad.exe"}) +
      shortcuts +
      CrLfLines({"", "[Pattern]", "Filter=*.txt;*.bmp;*.dib;*.wmf;*.ico;*.wav;*.mid;*.avi", "Mode=0", "",
                 "[Auto]", "Time=10", "MCI=0"});
  EXPECT_EQ(ini(), expected);
  // A second save finds every key in place, so it must not add any line or blank.
  EXPECT_TRUE(store.SaveSettings());
  EXPECT_EQ(ini(), expected);
}

TEST_F(Settings, ACp932FileFromWindowsIsReadAndWrittenBackInCp932) {
  // The default file with a caption and a shortcut in Japanese, as Windows writes it.
  std::string text = kDefaultFile;
  text.replace(text.find("0=0"), 3, "0=写真");
  // 22 is the length of the old line, "Short0=c:\apps\quorvin", just as 3 is that of "0=0".
  text.replace(text.find("Short0=c:\\apps\\quorvin"), 22, "Short0=c:\\写真");
  const QByteArray cp932 = *platform::EncodeCp932(QString::fromStdString(text));
  // Makes sure the sample can only be read as CP932; if it were valid UTF-8 too, the test would
  // prove nothing about the choice.
  ASSERT_FALSE(platform::IsValidUtf8(cp932));
  putIni(cp932);

  store.LoadSettings();
  EXPECT_EQ(store.ShortcutCaption[0], QString::fromUtf8("写真"));
  EXPECT_EQ(store.ShortcutDir[0], QString::fromUtf8("c:\\写真"));
  EXPECT_TRUE(store.SaveSettings());
  // The file stays in the encoding it was found in, down to the byte.
  EXPECT_EQ(ini(), cp932.toStdString());

  // One character outside CP932 moves the whole file to UTF-8. The save succeeds, and the Japanese
  // lines are converted along with the new one, so the file never mixes two encodings.
  store.ShortcutCaption[1] = QString::fromUtf8("한글");  // not in CP932
  EXPECT_TRUE(store.SaveSettings());
  text.replace(text.find("1=1"), 3, "1=한글");
  EXPECT_EQ(ini(), text);
  SettingsStore loaded = freshStore();
  loaded.LoadSettings();
  EXPECT_TRUE(SameSettings(loaded, store));
}

// A save edits the file in memory and renames one finished copy into place,
// so a crash or a kill never leaves a mix of old and new values.
TEST_F(Settings, ASaveReplacesTheFileOnce) {
  store.LoadSettings();
  // Comes before the watch, so that its own rename is not counted.
  ASSERT_TRUE(store.SaveSettings());
  // Non-blocking, so that read fails once the queue is empty and ends the loop below; a blocking
  // read would wait forever.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // IN_MOVED_TO reports only files renamed into the folder, which is the step that puts the
  // finished copy in place.
  ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(sandbox.windowsDir()).constData(), IN_MOVED_TO), 0);
  store.ShortcutCaption[9] = QStringLiteral("nine");
  ASSERT_TRUE(store.SaveSettings());
  int renames = 0;
  // Events are read straight out of this buffer through a cast, so it needs their alignment.
  alignas(inotify_event) char buffer[4096];
  // One read can return several events, each a fixed header followed by len bytes of name, so the
  // step to the next differs from event to event.
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n;
         p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      ++renames;
  close(watch);
  // Writing key by key would show up here as many renames instead of one.
  EXPECT_EQ(renames, 1);
  SettingsStore again = freshStore();
  again.LoadSettings();
  EXPECT_EQ(again.ShortcutCaption[9], "nine");
}

}  // namespace
