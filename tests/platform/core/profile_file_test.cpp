/*
 * Checks ProfileFiles against real INI files in a sandbox: how values are found, trimmed and cut
 * to size, how an edit changes one line and leaves the rest alone, and how a refused or failed
 * write leaves the old file whole. Most tests put bytes in place, call get or set through the
 * fixture, then compare the whole file byte for byte. Later tests cover edits gathered until
 * Commit and a parsed file that has to be read again once it changes on disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/core/checked_write.h"
#include "platform/core/windows_directory.h"
#include "profile_test_support.h"
#include "support/file_size_limit.h"

namespace {

using testing_support::ProfileFixture;

class ProfileFiles : public ::testing::Test, public ProfileFixture {};

// Nearly every line here stands for one rule in the table of cases below. Mind the text after a
// hex escape: the "z" ends \x80, while a letter from a to f or a digit would become part of it.
const QByteArray kRules =
    "; comment=no key\n"
    "top=before any section\n"
    "[Main]\n"
    "  PosM = 1, 2 ,3,4  \t\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Mismatch=\"x'\n"
    "Empty=\n"
    "NoEquals\n"
    "=no name\n"
    "dup=first\n"
    "dup=second\n"
    "Emoji=a\xF0\x9F\x98\x80z\n"
    "[ other ]\n"
    "Key=other\n"
    "[main]\n"
    "late=in the second Main\n"
    "[Broken\n"
    "hidden=still in Main\n";

// As in the Windows call, size counts the closing NUL, so at most size - 1 UTF-16 units come back.
struct ReadCase {
  const char* section;
  const char* key;
  const char* defaultText;
  int size;
  const char* expected;
};

// The emoji takes two UTF-16 units. Size 3 leaves room for "a" and half of the pair, so just "a"
// is returned; size 4 holds "a" and the pair, and cuts the "z". Sizes 1 and 0 leave no room for
// text at all.
TEST_F(ProfileFiles, ReadsValuesByTheProfileRules) {
  put(kRules);
  const ReadCase cases[] = {
      {"main", "posm", "-", 256, "1, 2 ,3,4"},     // names without case, blanks trimmed
      {"MAIN", "Quoted", "-", 256, "  spaced  "},  // quotes removed, blanks inside kept
      {"Main", "Single", "-", 256, "x"},
      {"Main", "Mismatch", "-", 256, "\"x'"},  // quotes that do not match stay
      {"Main", "Empty", "-", 256, ""},         // present but empty: no default
      {"Main", "NoEquals", "-", 256, "-"},     // a line without "=" is no key
      {"Main", "dup", "-", 256, "first"},
      {"other", "key", "-", 256, "other"},               // blanks inside brackets trimmed
      {"Main", "late", "-", 256, "in the second Main"},  // a repeated section still counts
      {"Main", "hidden", "-", 256, "still in Main"},     // "[Broken" is no header
      {"Main", "top", "-", 256, "-"},                    // keys before any section are in none
      {"Main", "; comment", "-", 256, "-"},
      {"Nowhere", "PosM", "dflt \t ", 256, "dflt"},  // default loses trailing blanks
      {"Main", "Quoted", "-", 5, "  sp"},            // size - 1 characters
      {"Main", "Missing", "default", 4, "def"},      // the default is cut too
      {"Main", "Quoted", "-", 1, ""},
      {"Main", "Quoted", "-", 0, ""},
      {"Main", "Emoji", "-", 3, "a"},  // a character pair is not split
      {"Main", "Emoji", "-", 4, "a\xF0\x9F\x98\x80"},
  };
  for (const ReadCase& c : cases)
    EXPECT_EQ(get(c.section, c.key, c.defaultText, c.size), QString::fromUtf8(c.expected))
        << c.section << "/" << c.key << " size " << c.size;
}

TEST_F(ProfileFiles, MissingFileOrDirectoryGivesTheDefaultAndMakesNothing) {
  EXPECT_EQ(get("Main", "PosM", "d"), "d");
  EXPECT_FALSE(QFileInfo::exists(sandbox.path("config")));
  // Now a folder has the file's name, so the path exists but cannot be read as a file.
  sandbox.mkdir(QStringLiteral("config/quorvin/") + kFile);
  EXPECT_EQ(get("Main", "PosM", "d"), "d");
}

TEST_F(ProfileFiles, WriteEditsInPlaceAndKeepsEveryOtherLine) {
  // The last line has no line end; one has to be added before "z=w" can follow it.
  put("; hand-written\r\n"
      "[main]\r\n"
      "posm = 1,2,3,4\r\n"
      "Other=keep   \r\n"
      "\r\n"
      "[Extra]  ; note\r\n"
      "x=y");
  // The key is found without regard to case, and the file's own spelling and the blanks around "="
  // stay.
  EXPECT_EQ(set("Main", "PosM", "5,6,7,8"), 1);
  // A new key goes after the last line of its section that is not blank, so the empty line before
  // [Extra] still parts the two.
  EXPECT_EQ(set("MAIN", "New", "v"), 1);
  // Text after the closing bracket does not stop the line from being a header.
  EXPECT_EQ(set("extra", "z", "w"), 1);
  EXPECT_EQ(set("Added", "k", "v"), 1);
  EXPECT_EQ(bytes(),
            "; hand-written\r\n"
            "[main]\r\n"
            "posm = 5,6,7,8\r\n"
            "Other=keep   \r\n"
            "New=v\r\n"
            "\r\n"
            "[Extra]  ; note\r\n"
            "x=y\r\n"
            "z=w\r\n"
            "\r\n"
            "[Added]\r\n"
            "k=v\r\n");
  EXPECT_EQ(get("main", "posm"), "5,6,7,8");
}

TEST_F(ProfileFiles, NewFileIsMadeWithItsFolderAndFileLineEndsAreFollowed) {
  // With no file to follow, lines end in CRLF, and a second section is set off by an empty line.
  EXPECT_EQ(set("S", "k", "v"), 1);
  EXPECT_EQ(set("T", "k", "v"), 1);
  EXPECT_EQ(bytes(), "[S]\r\nk=v\r\n\r\n[T]\r\nk=v\r\n");

  put("[A]\nx=1", QStringLiteral("LF.INI"));
  EXPECT_EQ(set("A", "y", "2", QStringLiteral("LF.INI")), 1);
  EXPECT_EQ(bytes(QStringLiteral("LF.INI")), "[A]\nx=1\ny=2\n");

  // A last line ending in a lone CR keeps it as part of the line.
  put("[A]\nx=1\r", QStringLiteral("CR.INI"));
  EXPECT_EQ(set("A", "y", "2", QStringLiteral("CR.INI")), 1);
  // After the lone CR comes a full CRLF, not the file's bare LF: CR and LF together would read as
  // one line end and the CR would no longer belong to the value line. The new line itself ends in
  // LF like the first.
  EXPECT_EQ(bytes(QStringLiteral("CR.INI")), "[A]\nx=1\r\r\ny=2\n");
}

TEST_F(ProfileFiles, BareNamesMatchFilesOfTheWindowsDirectoryWithoutCase) {
  put("[Extensions]\ntxt=notepad.exe ^.txt\n", QStringLiteral("win.ini"));
  QString buffer;
  // The return value is the length of the text without a NUL: 11 for the program, 1 blank and 5
  // for "^.txt" make 17.
  EXPECT_EQ(files.GetProfileString("extensions", "TXT", "", buffer, 256), 17);
  EXPECT_EQ(buffer, "notepad.exe ^.txt");
  EXPECT_EQ(set("Extensions", "bmp", "pbrush.exe ^.bmp", QStringLiteral("WIN.INI")), 1);
  // The write under WIN.INI must land in win.ini; a second file differing only in case would split
  // the settings.
  EXPECT_EQ(QDir(sandbox.windowsDir()).entryList(QDir::Files), QStringList{"win.ini"});

  // A full path is used as it is, outside the Windows directory too.
  const QString elsewhere = sandbox.write("other/x.ini", "[A]\nk=1\n");
  EXPECT_EQ(get("A", "k", "-", 256, elsewhere), "1");
}

TEST(WindowsDirectory, FollowsXdgConfigHome) {
  testing_support::Sandbox sandbox;
  EXPECT_EQ(platform::WindowsDirectory(), sandbox.windowsDir());
  // An empty or relative value counts as not set, so the default below the home folder applies.
  for (const char* ignored : {"", "relative/dir"}) {
    qputenv("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(platform::WindowsDirectory(), QDir::homePath() + "/.config/quorvin") << ignored;
  }
}

// Sets the immutable attribute, which stops every writer, the superuser
// included, and clears it again so the sandbox can be removed.
class Immutable {
 public:
  // The attribute needs both privilege and a file system that has it, so a test must ask ok()
  // before it relies on the file being locked.
  explicit Immutable(const QString& path) : path_(QFile::encodeName(path)) { ok_ = Set(true); }
  ~Immutable() {
    // Cleared only if it was set here.
    if (ok_) Set(false);
  }
  bool ok() const { return ok_; }

 private:
  bool Set(bool on) {
    const int fd = open(path_.constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The flags are read first so that the file's other attributes are written back unchanged. If
    // the read fails, nothing is written, since flags would then hold no true state.
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  QByteArray path_;
  bool ok_;
};

TEST_F(ProfileFiles, FailedWritesReturnZeroAndLeaveTheFileAsItWas) {
  const QByteArray original = "[Main]\r\nPosM=1,2,3,4\r\n";
  const QString file = put(original);
  const QString folder = sandbox.windowsDir();
  // ASSERT returns from the lambda only; the test itself goes on after a failure.
  const auto chmod = [](const QString& path, QFile::Permissions p) {
    ASSERT_TRUE(QFile::setPermissions(path, p));
  };
  const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  const QFile::Permissions normal = readOnly | QFile::WriteOwner;
  const QFile::Permissions dirNormal = normal | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

  // Each case is a real refusal: by the kernel, or by the read-only rule
  // that holds for the superuser too.
  chmod(file, readOnly);
  // Replacing a file by a rename asks for write permission on the folder, not on the file, so the
  // file's own mode has to be checked for this to be refused.
  EXPECT_EQ(set("Main", "PosM", "9,9,9,9"), 0) << "read-only file";
  chmod(file, normal);

  chmod(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
  EXPECT_EQ(set("Main", "PosM", "9,9,9,9"), 0) << "read-only folder";
  // Each permission is put back before the next case, so that every refusal has its own cause.
  chmod(folder, dirNormal);

  // Written as it is, the first value would add a line of its own and so a second key, Injected.
  for (const QString& value : {QStringLiteral("a\r\nInjected=1"), QStringLiteral("a\nb"), QString(QChar(0))})
    EXPECT_EQ(set("Main", "PosM", value), 0) << "line break or NUL in the value";
  // "Pos=M=x" would be read back as the key Pos with the value "M=x".
  EXPECT_EQ(set("Main", "Pos=M", "x"), 0);
  EXPECT_EQ(set("Ma]in", "PosM", "x"), 0);
  EXPECT_EQ(set("", "PosM", "x"), 0);
  // Blanks around a key are trimmed on reading, so this name could never be found again.
  EXPECT_EQ(set("Main", " PosM", "x"), 0);

  {
    Immutable immutable(file);
    // Not every file system has the attribute; ext4 here has.
    if (immutable.ok()) {
      EXPECT_EQ(set("Main", "PosM", "9,9,9,9"), 0) << "immutable file";
    }
  }
  EXPECT_EQ(bytes(), original.toStdString());
  // Hidden entries are listed because the names of temporary files start with a dot.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{kFile})
      << "no temporary file is left behind";

  sandbox.mkdir(QStringLiteral("config/quorvin/DIR.INI"));
  EXPECT_EQ(set("Main", "PosM", "1", QStringLiteral("DIR.INI")), 0) << "a folder where the file should be";
  EXPECT_TRUE(QFileInfo(folder + "/DIR.INI").isDir());
}

// The Windows directory is config/quorvin, and with a plain file named config it cannot be
// created. The write has to return 0 and must not clear the obstacle away.
TEST(ProfileFilesFolder, WindowsDirectoryThatCannotBeMadeFailsTheWrite) {
  testing_support::Sandbox sandbox;
  sandbox.write("config", "a file where the folder should be");
  platform::ProfileFiles files(sandbox.windowsDir());
  EXPECT_EQ(files.WritePrivateProfileString("Main", "PosM", "1", "Quorvin.INI"), 0);
  EXPECT_EQ(sandbox.read("config"), "a file where the folder should be");
}

TEST_F(ProfileFiles, WriteKeepsPermissionsAndWritesThroughALink) {
  const QString target = sandbox.write("real/T.INI", "[A]\nk=1\n");
  const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(target, mode));
  sandbox.mkdir("config/quorvin");
  ASSERT_TRUE(QFile::link(target, sandbox.windowsDir() + "/" + kFile));

  EXPECT_EQ(set("A", "k", "2"), 1);
  // The new content has to replace the link's target; a rename onto the link's own name would turn
  // it into a plain file and leave the target old.
  EXPECT_TRUE(QFileInfo(sandbox.windowsDir() + "/" + kFile).isSymLink());
  EXPECT_EQ(sandbox.read("real/T.INI"), "[A]\nk=2\n");
  // The mask leaves out the 0x0700 bits, Qt's rights of the current user, which Qt reports on
  // reading but mode does not set. What is compared is owner, group and others: 0x6040 here.
  EXPECT_EQ(QFileInfo(target).permissions() & 0x7077, mode & 0x7077);
}

// On a full disk Qt's buffered QSaveFile renamed a cut-short file into place.
TEST_F(ProfileFiles, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
  // 7 + 6466 + 3 = 6476 bytes, so writing the file anew cannot stay within the limit of 4096.
  const QByteArray old = "[Main]\n" + QByteArray(6466, 'x') + "=1\n";
  put(old);
  {
    // The block ends the limit before the file is read back.
    testing_support::FileSizeLimit limit(4096);
    EXPECT_EQ(set("Main", "PosM", "1"), 0);
  }
  EXPECT_EQ(bytes(), old.toStdString());
  EXPECT_EQ(QDir(sandbox.windowsDir()).entryList(QDir::Files | QDir::Hidden), QStringList{kFile});
}

TEST_F(ProfileFiles, AnEditWritesTheFileOnceAndClearsAStaleTemporaryFile) {
  put("[A]\nk=1\n");
  // Prefix and six characters make the full pattern of a temporary file. Of the two such files
  // only this one is made an hour old, and so only it may be removed.
  const QString stale =
      sandbox.write("config/quorvin/" + platform::TemporaryFilePrefix(kFile) + "Ab12Cd", "old");
  const QString fresh =
      sandbox.write("config/quorvin/" + platform::TemporaryFilePrefix(kFile) + "Zz99Yy", "now");
  const QString mine = sandbox.write("config/quorvin/" + kFile + ".backup", "the user's");
  QFile f(stale);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Qt sets a file time only on an open file.
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  f.close();

  std::optional<platform::ProfileEdit> edit = files.BeginEdit(kFile);
  ASSERT_TRUE(edit.has_value());
  EXPECT_TRUE(edit->Write("A", "k", "2"));
  EXPECT_TRUE(edit->Write("B", "j", "3"));
  // A refused entry leaves the edit usable: the two accepted before it are still committed.
  EXPECT_FALSE(edit->Write("B", "bad", "two\nlines"));
  EXPECT_EQ(bytes(), "[A]\nk=1\n") << "nothing is written before the commit";
  EXPECT_TRUE(edit->Commit());
  // The key k is changed where it stands, and the new section follows an empty line with the
  // file's LF ends.
  EXPECT_EQ(bytes(), "[A]\nk=2\n\n[B]\nj=3\n");
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_TRUE(QFileInfo::exists(fresh)) << "it may belong to a save under way";
  EXPECT_TRUE(QFileInfo::exists(mine));
}

}  // namespace

namespace {

// The reads of one handler share one parse of the file; a file that changed
// on disk in between, in any way, is read again.
TEST_F(ProfileFiles, AFileChangedBetweenTwoReadsOfOneHandlerIsReadAgain) {
  // The first change keeps the length at 16 bytes, so size alone cannot tell that the file is
  // different.
  const QString path = put("[Main]\nKey=aaaa\n");
  const struct {
    const char* how;
    std::function<void()> change;
    const char* expected;
  } cases[] = {
      {"rewritten in place, same size",
       [&] {
         // The same file is overwritten, without a new inode; f closes and flushes when the lambda
         // ends, before the second read.
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.write("[Main]\nKey=bbbb\n");
       },
       "bbbb"},
      {"replaced by a rename", [&] { put("[Main]\nKey=cccc\n"); }, "cccc"},
      {"written by the program", [&] { ASSERT_EQ(set("Main", "Key", "dddd"), 1); }, "dddd"},
      {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }, "-"},
  };
  // The cases build on one another: each starts from the file the one before left, so the removal
  // has to come last.
  for (const auto& c : cases) {
    get("Main", "Key");  // parsed now
    c.change();
    EXPECT_EQ(get("Main", "Key"), c.expected) << c.how;
  }
}

// 10 MB of junk lines or random bytes: read once for all keys, and the keys
// the file lacks give their defaults; the file keeps its bytes.
TEST_F(ProfileFiles, AHugeFileOfJunkGivesTheDefaultsAndKeepsItsBytes) {
  QByteArray junk;
  // The shift binds tighter than "<", so the loop runs up to 10485760 bytes. The lines do hold
  // "=", but no section header comes before them, so their keys belong to no section.
  for (int i = 0; junk.size() < 10 << 20; ++i) junk += "junk line " + QByteArray::number(i) + " [=;]\r\n";
  QByteArray random(10 << 20, Qt::Uninitialized);
  // Computed from the index, not drawn at random, so a failure can be repeated with the same
  // bytes.
  for (qsizetype i = 0; i < random.size(); ++i) random[i] = char((i * 2654435761u) >> 13);
  for (const QByteArray& file : {junk, random}) {
    put(file);
    for (int key = 0; key < 29; ++key) EXPECT_EQ(get("Main", qPrintable(QString::number(key)), "d"), "d");
    // EXPECT_TRUE on the comparison keeps a failure from printing both 10 MB texts.
    EXPECT_TRUE(bytes() == file.toStdString());
  }
}

}  // namespace
