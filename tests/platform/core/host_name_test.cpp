#include "platform/core/host_name.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::Cp932NameReading;
using platform::HostPathBytes;
using platform::HostPathText;

const QString kEsc{QChar(platform::kHostByteEscape)};

TEST(HostName, TableOfNamesAndTheirTexts) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", QString::fromUtf8("日本.txt")},  // UTF-8 stands as it is
      {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},      // beyond the BMP
      {"caf\xE9.txt", "caf" + kEsc + "E9.txt"},                         // Latin-1
      {"\x93\xFA\x96\x7B", kEsc + "93" + kEsc + "FA" + kEsc + "96{"},   // CP932
      {"a\\b", "a" + kEsc + "5Cb"},                                     // the DOS separator
      {"new\nline", "new\nline"},                                       // a control character
      {"\xEF\xBF\xBD"
       "41",
       kEsc + "EF" + kEsc + "BF" + kEsc + "BD41"},                // U+FFFD itself
      {"\xC0\xAF", kEsc + "C0" + kEsc + "AF"},                    // overlong "/"
      {"\xED\xA0\x80", kEsc + "ED" + kEsc + "A0" + kEsc + "80"},  // a surrogate
      {"\xE6\x97", kEsc + "E6" + kEsc + "97"},                    // cut short
      {"/dir/\xFF/x", "/dir/" + kEsc + "FF/x"},                   // a whole path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(HostPathText(c.bytes), c.text);
    EXPECT_EQ(HostPathBytes(c.text), c.bytes);
    EXPECT_EQ(platform::IsPlainHostText(c.text), QString::fromUtf8(c.bytes) == c.text);
  }
}

TEST(HostName, TextsNotMadeHereKeepTheirCharacters) {
  EXPECT_EQ(HostPathBytes(kEsc + "4"), QByteArray("\xEF\xBF\xBD"
                                                  "4"));  // one digit only
  EXPECT_EQ(HostPathBytes(kEsc + "e9"), QByteArray("\xEF\xBF\xBD"
                                                   "e9"));               // lower case
  EXPECT_EQ(HostPathBytes(QStringLiteral("a\\b")), QByteArray("a\\b"));  // a raw separator
}

// Every byte string comes back as it was: all strings of up to two bytes,
// then random ones weighted towards the bytes that make UTF-8 hard.
TEST(HostName, EveryByteStringRoundTrips) {
  const auto check = [](const QByteArray& bytes) {
    const QString text = HostPathText(bytes);
    if (HostPathBytes(text) != bytes) {
      ADD_FAILURE() << "lost: " << bytes.toHex().toStdString();
      return false;
    }
    return HostPathText(HostPathBytes(text)) == text || (ADD_FAILURE() << bytes.toHex().toStdString(), false);
  };
  for (int a = 1; a < 256; ++a) {
    if (!check(QByteArray(1, static_cast<char>(a)))) return;
    for (int b = 1; b < 256; ++b)
      if (!check(QByteArray{static_cast<char>(a), static_cast<char>(b)}.left(2))) return;
  }
  std::mt19937 random(21);
  const unsigned char tricky[] = {0x5C, 0x80, 0xBF, 0xC2, 0xE0, 0xED, 0xEF, 0xBD, 0xF0, 0xF4, 0xFF, 'A', '0'};
  for (int round = 0; round < 200000; ++round) {
    QByteArray bytes(static_cast<qsizetype>(random() % 12) + 1, '\0');
    for (char& c : bytes) {
      const unsigned r = random();
      c = static_cast<char>(r % 3 == 0 ? tricky[(r >> 8) % sizeof tricky] : 1 + (r >> 8) % 255);
    }
    if (!check(bytes)) return;
  }
}

TEST(HostName, Cp932ReadingOnlyWhereStrictAndClean) {
  struct Case {
    QByteArray bytes;
    std::optional<QString> reading;
  };
  const Case cases[] = {
      {"\x93\xFA\x96\x7B\x8C\xEA.txt", QString::fromUtf8("日本語.txt")},
      {"\x83\x5C\x83\x74\x83\x67", QString::fromUtf8("ソフト")},  // 0x5C as a second byte
      {"\xB1\xB2\xB3", QString::fromUtf8("ｱｲｳ")},                 // half-width katakana
      {"\x87\x40", QString::fromUtf8("①")},                       // NEC extension
      {"\x93\xFA\\a", std::nullopt},                              // a separator of its own
      {"caf\xE9.txt", std::nullopt},                              // Latin-1: no CP932
      {"\xC6\xFC\xCB\xDC", std::nullopt},                         // EUC-JP 日本: no CP932
      {"\x93", std::nullopt},                                     // cut inside a character
      {"\x93\xFA\x09", std::nullopt},                             // a control character
      {"plain", std::nullopt},                                    // UTF-8 needs no reading
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(Cp932NameReading(c.bytes), c.reading);
  }
}

}  // namespace
