#include <gtest/gtest.h>

#include <QFileInfo>
#include <random>

#include "settings_test_support.h"

namespace {

using testing_support::SameSettings;
using testing_support::SettingsFixture;

class SettingsBadInput : public ::testing::Test, public SettingsFixture {};

QByteArray RandomBytes(int size) {
  std::mt19937 random(20261220);
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = char(random() & 0xFF);
  return bytes;
}

// True when every line of before is found in after, in the same order.
bool KeepsEveryLine(const QByteArray& before, const QByteArray& after) {
  const QList<QByteArray> wanted = before.split('\n');
  const QList<QByteArray> lines = after.split('\n');
  qsizetype next = 0;
  for (const QByteArray& line : lines)
    if (next < wanted.size() && line == wanted[next]) ++next;
  return next == wanted.size();
}

struct BadFile {
  const char* what;
  QByteArray junk;
};

// Each file holds junk and then one readable caption; the keys the junk spoils
// take their defaults, the caption is read, and a save keeps every line, adds
// the settings and leaves a file that reads back what was saved.
TEST_F(SettingsBadInput, UnreadableLinesGiveDefaultsAndSurviveASave) {
  const BadFile files[] = {
      {"random bytes", RandomBytes(64 * 1024)},
      {"a 10 MB line", "[Dir]\n" + QByteArray(10 * 1024 * 1024, 'q') + "\n"},
      {"a header without ]", "[Main\nPosL=1,2,3,4\n"},
      {"lines without =", "[Auto]\nTime 25\nMCI\n"},
      {"NUL bytes", QByteArray("[View]\nMode=1\0\n[Dir\0]\nEdit=x\n", 29)},
  };
  const QByteArray readable = "\n[Cap]\n7=seven\n";
  for (const BadFile& bad : files) {
    SCOPED_TRACE(bad.what);
    putIni(bad.junk + readable);
    SettingsStore s = freshStore();
    s.LoadSettings();
    EXPECT_EQ(s.ShortcutCaption[7], "seven");
    EXPECT_EQ(s.RectL, (WindowRect{990, 1230, 7995, 5790}));
    EXPECT_EQ(s.AutoImageSize, 0);
    EXPECT_EQ(s.EditorPath, "c:\\windows\\notepad.exe");
    EXPECT_EQ(s.AutoInterval, 10);
    EXPECT_EQ(s.MciTimeFirst, 0);

    EXPECT_TRUE(s.SaveSettings());
    const QByteArray saved = sandbox.read(kIni);
    EXPECT_TRUE(KeepsEveryLine(bad.junk + readable, saved));
    SettingsStore again = freshStore();
    again.LoadSettings();
    EXPECT_TRUE(SameSettings(again, s));
  }
}

// Values are read whole: a save must write back what the file held, not a
// value cut to a classic 80-character buffer.
TEST_F(SettingsBadInput, LongValuesAreReadWholeAndSavedUnchanged) {
  const QByteArray longDir = "c:\\" + QByteArray(96, 'd');  // 99 characters
  putIni("[Dir]\nShort3=" + longDir + "\n[Pattern]\nFilter=" + QByteArray(1024 * 1024, 'f') + "\nMode=1\n");
  store.LoadSettings();
  EXPECT_EQ(store.ShortcutDir[3], QString::fromLatin1(longDir));
  EXPECT_EQ(store.FilterPattern, QString(1024 * 1024, u'f'));
  EXPECT_EQ(store.StartAllFiles, 1);
  EXPECT_TRUE(store.SaveSettings());
  SettingsStore again = freshStore();
  again.LoadSettings();
  EXPECT_TRUE(SameSettings(again, store));
  EXPECT_TRUE(sandbox.read(kIni).contains("\nShort3=" + longDir + "\n"));
}

TEST_F(SettingsBadInput, AFolderInPlaceOfTheFileGivesDefaultsAndAFailedSave) {
  sandbox.mkdir(kIni);
  store.LoadSettings();
  EXPECT_EQ(store.RectM, (WindowRect{990, 1230, 4890, 4110}));
  EXPECT_FALSE(store.SaveSettings());
  EXPECT_TRUE(QFileInfo(sandbox.path(kIni)).isDir());
}

}  // namespace
