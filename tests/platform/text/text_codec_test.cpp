#include "platform/text/text_codec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "platform/core/iconv_codec.h"
#include "support/sandbox.h"

namespace {

using platform::DecodeText;
using platform::EncodeText;
using platform::kMaxTextBytes;
using platform::TextEncoding;

QByteArray CorpusBytes(const char* relative) {
  QFile file(testing_support::CorpusPath(QString::fromUtf8(relative)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kMaxTextBytes);
}

// The text the iconv program makes of the bytes: an independent reading.
QString IconvProgram(const char* encoding, const QByteArray& bytes) {
  QProcess iconv;
  iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(encoding),
                                        QStringLiteral("-t"), QStringLiteral("UTF-8")});
  iconv.write(bytes);
  iconv.closeWriteChannel();
  iconv.waitForFinished();
  return QString::fromUtf8(iconv.readAllStandardOutput());
}

TEST(DecodeText, KeepsTheFirst32767BytesAndEndsAtTheFirstZeroByte) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"exactly the limit", QByteArray(32767, 'a'), QString(32767, u'a')},
      {"one byte over", QByteArray(32767, 'a') + 'b', QString(32767, u'a')},
      {"empty", QByteArray(), QString()},
      {"binary",
       QByteArray("\x7f"
                  "ELF\x02\x01\x01\0\0\0\x3e\0",
                  12),
       QStringLiteral("\x7f"
                      "ELF\x02\x01\x01")},
      {"zero first", QByteArray("\0abc", 4), QString()},
      {"Shift-JIS before a zero", QByteArray("\x82\xa0\x82\xa2\0\x82\xa4", 7), QStringLiteral("あい")},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes).text, c.text) << c.name;
}

TEST(DecodeText, DropsAMultibyteCharacterCutByTheLimit) {
  const QByteArray lead(kMaxTextBytes - 1, 'a');
  EXPECT_EQ(DecodeText(lead + "\xe3\x81\x82").text, QString(lead)) << "UTF-8";
  EXPECT_EQ(DecodeText(lead + "\x82\xa0").text, QString(lead)) << "Shift-JIS";
  // 16381 units of 'a', then a surrogate pair that the limit cuts after its first three bytes.
  const QByteArray utf16 = "\xff\xfe" + QByteArray("a\0", 2).repeated(16381) + "\x3d\xd8\x00\xde";
  EXPECT_EQ(DecodeText(utf16).text, QString(16381, u'a')) << "UTF-16 surrogate pair";
}

struct CorpusFile {
  const char* path;
  const char* iconvName;  // the encoding the file is in
  const char* expected;   // what the decoder names it
  // CP932 has two codes for some characters (NEC row 13 and JIS X 0208
  // symbols, NEC-selected and IBM extensions); iconv writes each back in the
  // form Windows prefers, so such a file comes back with the same characters.
  bool sameBytes = true;
};

class JapaneseCorpus : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(JapaneseCorpus, ShowsTheCharactersIconvGivesAndWritesTheSameBytesBack) {
  SKIP_WITHOUT_CORPUS();
  const QByteArray bytes = CorpusBytes(GetParam().path);
  ASSERT_FALSE(bytes.isEmpty());
  const platform::DecodedText decoded = DecodeText(bytes);
  EXPECT_EQ(decoded.encoding.name, GetParam().expected);
  EXPECT_EQ(decoded.text, IconvProgram(GetParam().iconvName, bytes));
  EXPECT_FALSE(decoded.text.contains(QChar(0xFFFD)));
  const std::optional<QByteArray> written = EncodeText(decoded.text, decoded.encoding);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(DecodeText(*written).text, decoded.text);
  if (GetParam().sameBytes) {
    EXPECT_EQ(*written, bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JapaneseCorpus,
    ::testing::Values(CorpusFile{"text/uchardet/shift_jis.txt", "CP932", "CP932"},
                      CorpusFile{"text/uchardet/euc-jp.txt", "EUC-JP", "EUC-JP"},
                      CorpusFile{"text/uchardet/iso-2022-jp.txt", "ISO-2022-JP", "ISO-2022-JP-3"},
                      CorpusFile{"text/chardet/SHIFT_JIS/_ude_1.txt", "CP932", "CP932"},
                      CorpusFile{"text/chardet/SHIFT_JIS/_ude_2.txt", "CP932", "CP932"},
                      CorpusFile{"text/chardet/SHIFT_JIS/_ude_4.txt", "CP932", "CP932"},
                      CorpusFile{"text/chardet/EUC-JP/_ude_1.txt", "EUC-JP", "EUC-JP"},
                      CorpusFile{"text/chardet/CP932/www2.chuo-u.ac.jp-suishin.xml", "CP932", "CP932", false},
                      CorpusFile{"text/chardet/CP932/hardsoft.at.webry.info.xml", "CP932", "CP932"}));

TEST(DecodeText, ReadsUtf8AndByteOrderMarksAndWritesThemBack) {
  const QString japanese = QStringLiteral("日本語のテキスト ｶﾀｶﾅ ①㈱\r\n二行目\r\n");
  struct Case {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"UTF-8", japanese.toUtf8(), {"UTF-8", false}},
      {"UTF-8 with BOM", "\xef\xbb\xbf" + japanese.toUtf8(), {"UTF-8", true}},
      {"UTF-16LE",
       QByteArray("\xff\xfe") +
           QByteArray(reinterpret_cast<const char*>(japanese.utf16()), japanese.size() * 2),
       {"UTF-16LE", true}},
  };
  for (const Case& c : cases) {
    const platform::DecodedText decoded = DecodeText(c.bytes);
    EXPECT_EQ(decoded.text, japanese) << c.name;
    EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
    EXPECT_EQ(EncodeText(decoded.text, decoded.encoding), c.bytes) << c.name;
  }
  const platform::DecodedText bigEndian = DecodeText(QByteArray("\xfe\xff\x65\xe5\x00\x00\x00\x41", 8));
  EXPECT_EQ(bigEndian.text, QStringLiteral("日")) << "UTF-16 ends at U+0000";
  EXPECT_EQ(bigEndian.encoding, (TextEncoding{"UTF-16BE", true}));
}

// 7-bit text is the same in UTF-8 and CP932: it takes the system's encoding,
// so Japanese added to it later is written back as the system would.
TEST(DecodeText, PlainAsciiTakesTheSystemEncoding) {
  const platform::DecodedText decoded = DecodeText("readme\r\nline two\r\n");
  EXPECT_EQ(decoded.text, QStringLiteral("readme\r\nline two\r\n"));
  EXPECT_EQ(decoded.encoding, platform::SystemEncoding());
}

TEST(DecodeText, ShortShiftJisThatDetectorsMisreadIsCp932) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"\xb1\xb2\xb3", QStringLiteral("ｱｲｳ")},
      {"\xc3\xbd\xc4.txt", QStringLiteral("ﾃｽﾄ.txt")},
      {"\xb6\xc0\xb6\xc5 \xcc\xa7\xb2\xd9", QStringLiteral("ｶﾀｶﾅ ﾌｧｲﾙ")},
      {"\x93\xfa\x96\x7b", QStringLiteral("日本")},
      {"\x87\x40\x87\x8a\xfa\x5c", QStringLiteral("①㈱纊")},                  // NEC and IBM extensions
      {"\x82\xa0\x1a\x1c\x7f\x5c\x7e", QStringLiteral("あ\x1a\x1c\x7f\\~")},  // as iconv, not ICU
  };
  for (const Case& c : cases) {
    const platform::DecodedText decoded = DecodeText(c.bytes);
    EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(decoded.encoding.name, "CP932") << c.bytes.toHex().constData();
  }
}

TEST(DecodeText, SevenBitIso2022JpWithHalfWidthKatakana) {
  const platform::DecodedText decoded = DecodeText("ab\x1b$B$\"\x1b(I12\x1b(Bcd");
  EXPECT_EQ(decoded.text, QStringLiteral("abあｱｲcd"));
  EXPECT_EQ(EncodeText(QStringLiteral("ｱ"), decoded.encoding), QByteArray("\x1b(I1\x1b(B"))
      << "ends in ASCII";
}

// "é " is no CP932 pair, so the detector's Latin reading stands.
TEST(DecodeText, ALatinTextThatIsNoCp932StaysInTheDetectedEncoding) {
  const QByteArray french =
      "Le caf\xe9 de la gare: une cr\xe8me br\xfbl\xe9"
      "e, une fen\xea"
      "tre, un \xe9t\xe9 "
      "na\xef"
      "f et \xe7"
      "a ne conna\xee"
      "t pas de fin.";
  const platform::DecodedText decoded = DecodeText(french);
  EXPECT_NE(decoded.encoding.name, "CP932");
  EXPECT_TRUE(decoded.text.contains(QStringLiteral("connaît"))) << decoded.encoding.name.constData();
}

TEST(IconvDecode, UndecodableBytesBecomeReplacementCharacters) {
  EXPECT_EQ(platform::IconvDecode("CP932", "\x82\xa0\xff\x82\xa2\xa0"), QStringLiteral("あ\uFFFDい\uFFFD"));
  EXPECT_EQ(platform::IconvDecode("ISO-2022-JP-3", "\x1b$B$\"\x80$$\x1b(Bz"), QStringLiteral("あ\uFFFDいz"));
  EXPECT_EQ(platform::IconvDecode("NO-SUCH-ENCODING", "ab"), QString(2, QChar(0xFFFD)));
}

TEST(EncodeText, ReportsACharacterTheEncodingCannotHold) {
  EXPECT_EQ(EncodeText(QStringLiteral("한글"), platform::SystemEncoding()), std::nullopt);
  EXPECT_EQ(EncodeText(QStringLiteral("\uFFFD"), platform::SystemEncoding()), std::nullopt);
  EXPECT_EQ(EncodeText(QStringLiteral("あ"), TextEncoding{"NO-SUCH-ENCODING"}), std::nullopt);
  EXPECT_EQ(EncodeText(QStringLiteral("한글"), platform::Utf8Encoding()),
            QByteArray("\xed\x95\x9c\xea\xb8\x80"));
  EXPECT_EQ(EncodeText(QStringLiteral("\\~ｱ①"), platform::SystemEncoding()), QByteArray("\\~\xb1\x87\x40"));
}

}  // namespace
