#include "platform/text/hex_dump.h"

#include <gtest/gtest.h>

namespace {

// Each case's first line of the dump, or its whole dump when it is short.
TEST(HexDump, LinesOfSixteenBytesWithTheirCp932Characters) {
  const std::pair<QByteArray, QString> cases[] = {
      {QByteArray(), QString()},
      {QByteArray("AB"), QStringLiteral("00000000  41 42                                            AB\r\n")},
      // A pair shows as its character; controls, 0x80, 0xA0 and 0xFD-0xFF as dots.
      {QByteArrayLiteral("\x82\xa0\x09\x80\xa0\xb1\xfd\x7f"),
       QStringLiteral("00000000  82 A0 09 80 A0 B1 FD 7F                          あ...ｱ..\r\n")},
      // A lead byte whose trail the line's end cuts, and an invalid pair.
      {QByteArrayLiteral("0123456789abcde\x82\xa0\x81\x20"),
       QStringLiteral("00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 82  0123456789abcde.\r\n"
                      "00000010  A0 81 20                                         .. \r\n")},
      // NEC special characters decode, as CP932 reads them.
      {QByteArrayLiteral("\x87\x40\x87\x8a"),
       QStringLiteral("00000000  87 40 87 8A                                      ①㈱\r\n")},
  };
  for (const auto& [bytes, dump] : cases)
    EXPECT_EQ(platform::HexDump(bytes), dump) << bytes.toHex().constData();
}

TEST(HexDump, OffsetsCountOnInHex) {
  const QString dump = platform::HexDump(QByteArray(32767, '\0'));
  const QStringList lines = dump.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2048);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("00000010  00")));
  EXPECT_TRUE(lines[2047].startsWith(QStringLiteral("00007FF0  00")));
  EXPECT_TRUE(lines[2047].endsWith(QStringLiteral("   ...............")));
}

}  // namespace
