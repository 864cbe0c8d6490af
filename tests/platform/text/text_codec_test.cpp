/*
 * Checks how raw bytes become text and how the text becomes bytes again. DecodeText gets
 * handwritten byte strings and corpus files, and its result, a text paired with an encoding, is
 * often handed to EncodeText to see whether the same bytes return. Corpus texts are compared with
 * what the separate iconv program prints, so the decoder is not measured against itself. Later
 * tests call the IconvDecode and IconvEncode layer directly. Inputs that hold zero bytes pass
 * their length explicitly, since a plain C string would end at the first zero.
 */
#include "platform/text/text_codec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "platform/core/encoding/iconv_codec.h"
#include "support/sandbox.h"

namespace {

using platform::DecodeText;
using platform::EncodeText;
using platform::kMaxTextBytes;
using platform::TextEncoding;

// A file that cannot be opened gives an empty array, which the corpus test turns into a failure.
// Reading stops at kMaxTextBytes, so DecodeText and the iconv program both see the same bytes and
// nothing is cut in only one of them.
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
  // iconv reads until its input ends. Without this close it would wait for more, and
  // waitForFinished would run into its timeout.
  iconv.closeWriteChannel();
  // A program that did not start leaves the output empty, so the comparison in the corpus test
  // fails instead of passing unnoticed.
  iconv.waitForFinished();
  return QString::fromUtf8(iconv.readAllStandardOutput());
}

TEST(DecodeText, KeepsTheFirst32767BytesAndEndsAtTheFirstZeroByte) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  };
  // The ELF case is 12 bytes long and only the 7 before its first zero become text. Its literal is
  // split after \x7f because the E that follows is a hex digit and would be taken into the escape.
  // In the last case the bytes 82 A4 stand behind the zero and must not show up.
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
  // With 32766 bytes in front, only the first byte of the next character fits under the limit of
  // 32767. That byte has to vanish without leaving a U+FFFD.
  const QByteArray lead(kMaxTextBytes - 1, 'a');
  EXPECT_EQ(DecodeText(lead + "\xe3\x81\x82").text, QString(lead)) << "UTF-8";
  EXPECT_EQ(DecodeText(lead + "\x82\xa0").text, QString(lead)) << "Shift-JIS";
  // 16381 units of 'a', then a surrogate pair that the limit cuts after its first three bytes.
  const QByteArray utf16 =
      "\xff\xfe" + QByteArray("a\0", 2).repeated(16381) + QByteArray("\x3d\xd8\x00\xde", 4);
  // The mark and the letters fill 2 + 32762 = 32764 bytes, so the high surrogate fits whole and
  // one byte of the low one follows. Both are dropped, since a high surrogate alone is no
  // character.
  EXPECT_EQ(DecodeText(utf16).text, QString(16381, u'a')) << "UTF-16 surrogate pair";
}

struct CorpusFile {
  const char* path;
  // Handed to the iconv program. It differs from the expected name for the ISO-2022-JP file, which
  // the decoder reports as ISO-2022-JP-3.
  const char* iconvName;  // the encoding the file is in
  const char* expected;   // what the decoder names it
  // CP932 has two codes for some characters (NEC row 13 and JIS X 0208
  // symbols, NEC-selected and IBM extensions); iconv writes each back in the
  // form Windows prefers, so such a file comes back with the same characters.
  bool sameBytes = true;
};

class JapaneseCorpus : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(JapaneseCorpus, ShowsTheCharactersIconvGivesAndWritesTheSameBytesBack) {
  // Has to come before the read: without a corpus the bytes would be empty and the next assertion
  // would fail.
  SKIP_WITHOUT_CORPUS();
  const QByteArray bytes = CorpusBytes(GetParam().path);
  ASSERT_FALSE(bytes.isEmpty());
  const platform::DecodedText decoded = DecodeText(bytes);
  EXPECT_EQ(decoded.encoding.name, GetParam().expected);
  EXPECT_EQ(decoded.text, IconvProgram(GetParam().iconvName, bytes));
  // A replacement character would stand for bytes the decoder could not read, and these files are
  // readable throughout.
  EXPECT_FALSE(decoded.text.contains(QChar(0xFFFD)));
  const std::optional<QByteArray> written = EncodeText(decoded.text, decoded.encoding);
  ASSERT_TRUE(written.has_value());
  // Holds for every file, also where the bytes may differ: two codes for one character still
  // decode to the same character.
  EXPECT_EQ(DecodeText(*written).text, decoded.text);
  if (GetParam().sameBytes) {
    EXPECT_EQ(*written, bytes);
  }
}

// Only the chuo-u file has sameBytes switched off, so its characters are compared after the round
// trip but not its bytes.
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
  // Mixes kanji, kana, half-width katakana, NEC symbols and CR LF, so a reading that changes line
  // ends or narrow forms is noticed.
  const QString japanese = QStringLiteral("日本語のテキスト ｶﾀｶﾅ ①㈱\r\n二行目\r\n");
  struct Case {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
  };
  // A byte order mark is not part of the text; the flag beside the name records it, and EncodeText
  // puts it back from there. The UTF-16LE bytes are QString's own units as they lie in memory, two
  // bytes each, which is the right order on a little-endian host.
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
  // The end is a zero unit, not a zero byte: 65 E5 gives 日, 00 00 ends the text, and the A stored
  // as 00 41 is not read.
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
  // In CP932 a half-width katakana is one byte, so C3 BD C4 is three characters. Read as UTF-8, C3
  // BD would be ý and C4 a lead byte without its second byte, which rules UTF-8 out. The last case
  // fixes that 5C is a backslash and 7E a tilde, and that control bytes pass unchanged.
  const Case cases[] = {
      {"\xb1\xb2\xb3", QStringLiteral("ｱｲｳ")},
      {"\xc3\xbd\xc4.txt", QStringLiteral("ﾃｽﾄ.txt")},
      // A file's own end leaves no UTF-8 sequence unfinished.
      {"\xc3\xbd\xc4", QStringLiteral("ﾃｽﾄ")},
      {"ID=\xc3\xbd\xc4", QStringLiteral("ID=ﾃｽﾄ")},
      {"\xb6\xc0\xb6\xc5 \xcc\xa7\xb2\xd9", QStringLiteral("ｶﾀｶﾅ ﾌｧｲﾙ")},
      {"\x93\xfa\x96\x7b", QStringLiteral("日本")},
      {"\x87\x40\x87\x8a\xfa\x5c", QStringLiteral("①㈱纊")},                  // NEC and IBM extensions
      {"\x82\xa0\x1a\x1c\x7f\x5c\x7e", QStringLiteral("あ\x1a\x1c\x7f\\~")},  // as iconv, not ICU
  };
  for (const Case& c : cases) {
    const platform::DecodedText decoded = DecodeText(c.bytes);
    // The bytes are shown in hex because they are no readable text in a failure message.
    EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(decoded.encoding.name, "CP932") << c.bytes.toHex().constData();
  }
}

TEST(DecodeText, AnUnfinishedCharacterAtTheEndOfAShortFileIsNoCut) {
  // E9 opens a three-byte character in UTF-8 and a two-byte one in CP932, and nothing follows it.
  // As the file is short, this is not a cut character to drop, so a Latin reading is left.
  const platform::DecodedText latin = DecodeText("caf\xe9");
  EXPECT_EQ(latin.text, QStringLiteral("café")) << latin.encoding.name.constData();
  // A file over the limit may end in a cut character; one of the limit's own
  // size is whole.
  const QByteArray lead(kMaxTextBytes - 2, 'a');
  // 32765 + 3 bytes is one over the limit, so E3 81 is what remains of あ and may be dropped; the
  // text still counts as UTF-8.
  EXPECT_EQ(DecodeText(lead + "\xe3\x81\x82").text, QString(lead)) << "cut";
  EXPECT_EQ(DecodeText(lead + "\xe3\x81\x82").encoding, platform::Utf8Encoding()) << "cut";
  // 32765 + 2 bytes is exactly the limit, so nothing was cut. E3 81 is then broken UTF-8 but a
  // complete CP932 pair.
  EXPECT_EQ(DecodeText(lead + "\xe3\x81").encoding, platform::SystemEncoding()) << "whole: 縺 in CP932";
}

// Bytes that decode strictly in more than one Japanese encoding read as the
// one that makes plausible Japanese.
TEST(DecodeText, AShortTextTakesItsMostPlausibleReading) {
  struct Case {
    QByteArray bytes;
    QString text;
    const char* encoding;
  };
  // ｶﾀｶﾅ appears twice with different bytes. EUC-JP puts 8E before each half-width katakana, while
  // CP932 uses the single bytes B6 C0 B6 C5, which EUC-JP would read as two kanji. The decoder has
  // to weigh such readings against each other, as a strict decode alone settles nothing.
  const Case cases[] = {
      {"\xc6\xfc\xcb\xdc\xb8\xec", QStringLiteral("日本語"), "EUC-JP"},
      {"2021\xc7\xaf", QStringLiteral("2021年"), "EUC-JP"},  // "2021ǯ" in UTF-8
      {"\xa5\xc6\xa5\xb9\xa5\xc8", QStringLiteral("テスト"), "EUC-JP"},
      {"\xb4\xc1\xbb\xfa\xa4\xcf\xa4\xa4", QStringLiteral("漢字はい"), "EUC-JP"},
      {"\x8e\xb6\x8e\xc0\x8e\xb6\x8e\xc5", QStringLiteral("ｶﾀｶﾅ"), "EUC-JP"},
      {"\xb6\xc0\xb6\xc5", QStringLiteral("ｶﾀｶﾅ"), "CP932"},
      {"\xc3\xbd\xc4\xc3\xde\xb0\xc0", QStringLiteral("ﾃｽﾄﾃﾞｰﾀ"), "CP932"},
      {"caf\xc3\xa9 cr\xc3\xa8me", QStringLiteral("café crème"), "UTF-8"},
  };
  for (const Case& c : cases) {
    const platform::DecodedText decoded = DecodeText(c.bytes);
    EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(decoded.encoding.name, c.encoding) << c.bytes.toHex().constData();
  }
}

// Korean and Chinese decode strictly as EUC-JP too, as kanji without kana.
TEST(DecodeText, KoreanAndChineseKeepTheEncodingUchardetNames) {
  const QString korean =
      QStringLiteral("한국어 문장은 띄어쓰기를 합니다. 서울특별시 종로구 세종대로에 있는 정부 청사입니다.");
  const QString chinese =
      QStringLiteral("中华人民共和国国务院办公厅关于进一步加强城市规划建设管理工作的若干意见");
  for (const auto& [text, encoding] : {std::pair{korean, "EUC-KR"}, std::pair{chinese, "GB2312"}}) {
    // The encoding name only serves to make the bytes; DecodeText is not told it. What must match
    // is the text, and the name found is shown when it does not.
    const platform::DecodedText decoded = DecodeText(*platform::IconvEncode(encoding, text));
    EXPECT_EQ(decoded.text, text) << encoding << " read as " << decoded.encoding.name.constData();
  }
}

TEST(DecodeText, AChosenEncodingReadsAnyBytes) {
  struct Case {
    QByteArray bytes;
    const char* encoding;
    QString text;
    bool byteOrderMark;
  };
  // With a named encoding nothing is guessed, and what cannot be read becomes U+FFFD, also at the
  // very end: 82 alone gives one, the unfinished E3 81 in UTF-8 gives two. A mark counts only in
  // its own byte order, so FF FE read as UTF-16BE is the character U+FFFE, and 42 00 after it is
  // U+4200. A zero still ends the text.
  const Case cases[] = {
      {"\x82\xa0\x82", "CP932", QStringLiteral("あ\uFFFD"), false},
      {"a\xe3\x81", "UTF-8", QStringLiteral("a\uFFFD\uFFFD"), false},  // one a byte
      {"\xef\xbb\xbf\xe3\x81\x82", "UTF-8", QStringLiteral("あ"), true},
      {QByteArray("B\0\x3d", 3), "UTF-16LE", QStringLiteral("B\uFFFD"), false},  // an odd byte at the end
      {QByteArray("\xff\xfe"
                  "B\0",
                  4),
       "UTF-16BE", QStringLiteral("\uFFFE\u4200"), false},  // not its mark
      {QByteArray("\xfe\xff\0B\xd8\x3d", 6), "UTF-16BE", QStringLiteral("B\uFFFD"), true},
      {QByteArray("ab\0cd", 5), "EUC-JP", QStringLiteral("ab"), false},
  };
  for (const Case& c : cases) {
    const platform::DecodedText decoded = DecodeText(c.bytes, c.encoding);
    EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(decoded.encoding, (TextEncoding{c.encoding, c.byteOrderMark})) << c.bytes.toHex().constData();
  }
}

TEST(DecodeText, SevenBitIso2022JpWithHalfWidthKatakana) {
  const platform::DecodedText decoded = DecodeText("ab\x1b$B$\"\x1b(I12\x1b(Bcd");
  EXPECT_EQ(decoded.text, QStringLiteral("abあｱｲcd"));
  // Without the closing escape, ASCII appended to these bytes would be read as katakana.
  EXPECT_EQ(EncodeText(QStringLiteral("ｱ"), decoded.encoding), QByteArray("\x1b(I1\x1b(B"))
      << "ends in ASCII";
}

// "é " is no CP932 pair, so the detector's Latin reading stands.
TEST(DecodeText, ALatinTextThatIsNoCp932StaysInTheDetectedEncoding) {
  // The literal is split because a hex escape takes in every hex digit behind it: \xe9 followed
  // directly by e would be one number.
  const QByteArray french =
      "Le caf\xe9 de la gare: une cr\xe8me br\xfbl\xe9"
      "e, une fen\xea"
      "tre, un \xe9t\xe9 "
      "na\xef"
      "f et \xe7"
      "a ne conna\xee"
      "t pas de fin.";
  const platform::DecodedText decoded = DecodeText(french);
  // Several Latin encodings have î at EE, so the test asks for the right word and not for one
  // particular name.
  EXPECT_NE(decoded.encoding.name, "CP932");
  EXPECT_TRUE(decoded.text.contains(QStringLiteral("connaît"))) << decoded.encoding.name.constData();
}

TEST(IconvDecode, UndecodableBytesBecomeReplacementCharacters) {
  // A0 at the end is an invalid byte and not the first half of a pair, so kMayBeCut does not drop
  // it.
  EXPECT_EQ(platform::IconvDecode("CP932", "\x82\xa0\xff\x82\xa2\xa0", platform::InputEnd::kMayBeCut),
            QStringLiteral("あ\uFFFDい\uFFFD"));
  // A bad byte must not reset the shift state: after 80 the bytes 24 24 are still read as two-byte
  // JIS and give い.
  EXPECT_EQ(platform::IconvDecode("ISO-2022-JP-3", "\x1b$B$\"\x80$$\x1b(Bz", platform::InputEnd::kComplete),
            QStringLiteral("あ\uFFFDいz"));
  // An unknown encoding gives one replacement character per byte and no exception.
  EXPECT_EQ(platform::IconvDecode("NO-SUCH-ENCODING", "ab", platform::InputEnd::kComplete),
            QString(2, QChar(0xFFFD)));
  EXPECT_EQ(platform::IconvDecode("CP932", "\x82\xa0\x82", platform::InputEnd::kComplete),
            QStringLiteral("あ\uFFFD"))
      << "a character left unfinished by the file's end";
  EXPECT_EQ(platform::IconvDecode("CP932", "\x82\xa0\x82", platform::InputEnd::kMayBeCut),
            QStringLiteral("あ"))
      << "a character cut by the limit";
}

TEST(EncodeText, ReportsACharacterTheEncodingCannotHold) {
  // No substitute such as a question mark is written: one character without a code makes the whole
  // result nullopt, so a caller can tell before anything is lost.
  EXPECT_EQ(EncodeText(QStringLiteral("한글"), platform::SystemEncoding()), std::nullopt);
  EXPECT_EQ(EncodeText(QStringLiteral("\uFFFD"), platform::SystemEncoding()), std::nullopt);
  // An unknown encoding is reported in the same way as a character that does not fit.
  EXPECT_EQ(EncodeText(QStringLiteral("あ"), TextEncoding{"NO-SUCH-ENCODING"}), std::nullopt);
  EXPECT_EQ(EncodeText(QStringLiteral("한글"), platform::Utf8Encoding()),
            QByteArray("\xed\x95\x9c\xea\xb8\x80"));
  // ｱ becomes the single byte B1 and ① the NEC code 87 40, while backslash and tilde keep their
  // ASCII bytes.
  EXPECT_EQ(EncodeText(QStringLiteral("\\~ｱ①"), platform::SystemEncoding()), QByteArray("\\~\xb1\x87\x40"));
}

}  // namespace
