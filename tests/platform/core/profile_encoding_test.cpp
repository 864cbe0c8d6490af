#include <gtest/gtest.h>

#include "platform/core/encoding/strict_codec.h"
#include "platform/core/profile/profile_document.h"
#include "profile_test_support.h"

namespace {

using testing_support::ProfileFixture;

class ProfileEncoding : public ::testing::Test, public ProfileFixture {};

// CP932 bytes, written out so the tests do not lean on the codec they test.
const QByteArray kPhotoCp932 = "\x8e\xca\x90\x5e";     // 写真
const QByteArray kFileKanaCp932 = "\xcc\xa7\xb2\xd9";  // ﾌｧｲﾙ
const QByteArray kCircledOneCp932 = "\x87\x40";        // ① (NEC extension)
const QByteArray kSmallRomanOneCp932 = "\xfa\x40";     // ⅰ (IBM extension)
const QByteArray kSoCp932 = "\x83\x5c";                // ソ: its second byte is "\"

TEST(StrictCodec, RejectsWhatItCannotCarryInsteadOfReplacingIt) {
  EXPECT_EQ(
      platform::DecodeCp932(kPhotoCp932 + kFileKanaCp932 + kCircledOneCp932 + kSmallRomanOneCp932 + kSoCp932),
      QString::fromUtf8("写真ﾌｧｲﾙ①ⅰソ"));
  EXPECT_EQ(platform::EncodeCp932(QString::fromUtf8("写真ﾌｧｲﾙ①ソ")),
            kPhotoCp932 + kFileKanaCp932 + kCircledOneCp932 + kSoCp932);
  for (const QByteArray& bad :
       {QByteArray("\x81\x20"), QByteArray("\x8e"), QByteArray("\xff"), QByteArray("\x80")})
    EXPECT_FALSE(platform::DecodeCp932(bad)) << bad.toHex().constData();
  for (const char* foreign : {"한글", "é", "😀"})
    EXPECT_FALSE(platform::EncodeCp932(QString::fromUtf8(foreign))) << foreign;

  EXPECT_TRUE(platform::IsValidUtf8("plain \xe5\x86\x99\xf0\x9f\x98\x80"));
  for (const QByteArray& bad : {QByteArray("\xc0\xaf"), QByteArray("\xed\xa0\x80"), QByteArray("\xe5\x86"),
                                QByteArray("\xf4\x90\x80\x80"), kPhotoCp932})
    EXPECT_FALSE(platform::IsValidUtf8(bad)) << bad.toHex().constData();
}

const QByteArray kCp932File = "; " + kFileKanaCp932 + "\r\n[Cap]\r\n0=" + kPhotoCp932 + "\r\n1=x\r\n" +
                              kPhotoCp932 + "=photo\r\n[Dir]\r\nShort0=c:\\" + kPhotoCp932 +
                              "\r\nShort1=c:\\" + kSoCp932 + "\r\n";

TEST_F(ProfileEncoding, Cp932FileIsReadAndWrittenBackInCp932) {
  put(kCp932File);
  EXPECT_EQ(get("Cap", "0"), QString::fromUtf8("写真"));
  EXPECT_EQ(get("Dir", "Short0"), QString::fromUtf8("c:\\写真"));
  EXPECT_EQ(get("Dir", "Short1"), QString::fromUtf8("c:\\ソ"));

  EXPECT_EQ(set("Cap", "1", QString::fromUtf8("写真")), 1);
  EXPECT_EQ(set("Cap", "2", QString::fromUtf8("Ελ")), 1);  // Greek is in CP932 too
  QByteArray expected = kCp932File;
  expected.replace("1=x", "1=" + kPhotoCp932).replace("=photo\r\n", "=photo\r\n2=\x83\xa3\x83\xc9\r\n");
  EXPECT_EQ(bytes(), expected.toStdString());
}

TEST_F(ProfileEncoding, TextCp932CannotHoldTurnsTheWholeFileIntoUtf8) {
  put(kCp932File);
  // The key's name, before the value, is longer in UTF-8 than in CP932.
  EXPECT_EQ(set("Cap", "写真", QString::fromUtf8("한글 café")), 1);
  EXPECT_EQ(bytes(),
            "; ﾌｧｲﾙ\r\n[Cap]\r\n0=写真\r\n1=x\r\n写真=한글 café\r\n[Dir]\r\nShort0=c:\\写真\r\n"
            "Short1=c:\\ソ\r\n");
  EXPECT_EQ(get("Cap", "0"), QString::fromUtf8("写真"));
  EXPECT_EQ(get("Cap", "写真"), QString::fromUtf8("한글 café"));
}

TEST_F(ProfileEncoding, Cp932FileThatWouldPassForUtf8BecomesUtf8) {
  // ﾃｽ is C3 BD in CP932, which is also "ý" in UTF-8. Once the one line that
  // is no UTF-8 is replaced, the bytes alone would be read as UTF-8.
  put("[Cap]\r\n0=\xc3\xbd\r\n1=" + kPhotoCp932 + "\r\n");
  EXPECT_EQ(set("Cap", "1", QStringLiteral("x")), 1);
  EXPECT_EQ(get("Cap", "0"), QString::fromUtf8("ﾃｽ"));
  EXPECT_EQ(bytes(), "[Cap]\r\n0=ﾃｽ\r\n1=x\r\n");
}

TEST_F(ProfileEncoding, Cp932FileWithAnUnreadableLineIsNeverHalfConverted) {
  const QByteArray file = "[Cap]\r\njunk \x81\x20 here\r\n0=" + kPhotoCp932 + "\r\n";
  put(file);
  EXPECT_EQ(get("Cap", "0"), QString::fromUtf8("写真"));
  // Carried over as it is, the line would make the new UTF-8 file read as
  // CP932 again; the write is refused instead of dropping the line.
  EXPECT_EQ(set("Cap", "1", QString::fromUtf8("한")), 0);
  EXPECT_EQ(bytes(), file.toStdString());
  EXPECT_EQ(set("Cap", "1", QString::fromUtf8("写")), 1);
  EXPECT_EQ(bytes(), (file + "1=\x8e\xca\r\n").toStdString());
}

TEST_F(ProfileEncoding, NewFilesAndUtf8FilesStayUtf8) {
  EXPECT_EQ(set("Cap", "0", QString::fromUtf8("写真")), 1);
  EXPECT_EQ(bytes(), "[Cap]\r\n0=写真\r\n");

  const QByteArray withMark = "\xef\xbb\xbf[Cap]\n0=" + QString::fromUtf8("写真").toUtf8() + "\n";
  put(withMark, QStringLiteral("BOM.INI"));
  EXPECT_EQ(get("Cap", "0", "-", 256, QStringLiteral("BOM.INI")), QString::fromUtf8("写真"));
  EXPECT_EQ(set("Cap", "1", QStringLiteral("x"), QStringLiteral("BOM.INI")), 1);
  EXPECT_EQ(bytes(QStringLiteral("BOM.INI")), (withMark + "1=x\n").toStdString());
}

TEST_F(ProfileEncoding, LinesWithNulBytesMeanNothingAndStay) {
  const QByteArray file = QByteArray("[A]\nk=a\0b\nj=1\n[B\0]\nm=2\n", 23);
  put(file);
  EXPECT_EQ(get("A", "k"), "-");
  EXPECT_EQ(get("A", "j"), "1");
  EXPECT_EQ(get("A", "m"), "2");  // "[B\0]" is no header
  EXPECT_EQ(set("A", "k", "new"), 1);
  EXPECT_EQ(bytes(), (file + "k=new\n").toStdString());
  EXPECT_EQ(get("A", "k"), "new");
}

// Windows editors save "Unicode" INI files as UTF-16 with a byte-order mark.
QByteArray Utf16(const QString& text, bool bigEndian) {
  QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (QChar c : text) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
    out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
  }
  return out;
}

TEST_F(ProfileEncoding, Utf16FilesAreReadAndWrittenBackInUtf16) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
    const QString before = QString::fromUtf8("; 設定\r\n[Cap]\r\n0=写真\r\n[Dir]\r\nShort0=c:\\한글\r\n");
    put(Utf16(before, bigEndian));
    EXPECT_EQ(get("Cap", "0"), QString::fromUtf8("写真"));
    EXPECT_EQ(get("Dir", "Short0"), QString::fromUtf8("c:\\한글"));
    EXPECT_EQ(set("Cap", "1", QString::fromUtf8("ﾃｽﾄ")), 1);
    EXPECT_EQ(set("Cap", "0", "x"), 1);
    const QString after =
        QString::fromUtf8("; 設定\r\n[Cap]\r\n0=x\r\n1=ﾃｽﾄ\r\n[Dir]\r\nShort0=c:\\한글\r\n");
    EXPECT_EQ(bytes(), Utf16(after, bigEndian).toStdString());
  }
}

TEST_F(ProfileEncoding, BrokenUtf16IsNeverWritten) {
  const QByteArray broken = QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0", 16) + QByteArray("\x00\xD8", 2) +
                            "1";  // lone surrogate, odd end
  put(broken);
  EXPECT_EQ(get("A", "k"), "-");
  EXPECT_EQ(set("A", "k", "2"), 0);
  EXPECT_EQ(bytes(), broken.toStdString());
  // Its document gives its bytes back as they are (found by fuzzing).
  EXPECT_EQ(platform::ProfileDocument::Parse(broken).ToBytes().toStdString(), broken.toStdString());
}

// Found by fuzzing: a file whose text starts with U+FEFF after its mark.
TEST_F(ProfileEncoding, Utf16TextStartingWithAZeroWidthNoBreakSpaceKeepsIt) {
  for (const bool bigEndian : {false, true}) {
    const QByteArray bytes = Utf16(QString(QChar(0xFEFF)) + "[A]\r\nk=1\r\n", bigEndian);
    EXPECT_EQ(platform::ProfileDocument::Parse(bytes).ToBytes().toHex().toStdString(),
              bytes.toHex().toStdString());
  }
}

}  // namespace
