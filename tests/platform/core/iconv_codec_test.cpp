#include "platform/core/iconv_codec.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::InputEnd;

// Whether bytes that stop inside a character count against them is the
// caller's choice; everything else invalid is invalid either way.
TEST(InputEnd, OnlyACharacterCutOffAtTheEndDependsOnIt) {
  struct Case {
    QByteArray bytes;
    bool validComplete;
    bool validMayBeCut;
  };
  const Case utf8Cases[] = {
      {"ok \xe5\x86\x99", true, true},
      {"ok \xe5\x86", false, true},  // 写 cut off
      {"ok \xf0\x9f", false, true},  // 😀 cut off
      {"\xe0\x80", false, false},    // the start of an overlong form
      {"\xed\xa0", false, false},    // the start of a surrogate
      {"\xf4\x90", false, false},    // the start of a value past U+10FFFF
      {"\xe5\x86"
       "a",
       false, false},  // cut off in the middle
  };
  for (const Case& c : utf8Cases) {
    EXPECT_EQ(platform::IsValidUtf8(c.bytes, InputEnd::kComplete), c.validComplete) << c.bytes.toHex().data();
    EXPECT_EQ(platform::IsValidUtf8(c.bytes, InputEnd::kMayBeCut), c.validMayBeCut) << c.bytes.toHex().data();
  }

  struct DecodeCase {
    QByteArray bytes;
    std::optional<QString> complete;
    std::optional<QString> mayBeCut;
  };
  const DecodeCase cp932Cases[] = {
      {"\x82\xa0\x82", std::nullopt, QStringLiteral("あ")},  // the cut-off character is dropped
      {"\x82\xa0\xff", std::nullopt, std::nullopt},
  };
  for (const DecodeCase& c : cp932Cases) {
    EXPECT_EQ(platform::IconvDecodeStrictly("CP932", c.bytes, InputEnd::kComplete), c.complete);
    EXPECT_EQ(platform::IconvDecodeStrictly("CP932", c.bytes, InputEnd::kMayBeCut), c.mayBeCut);
  }
}

TEST(IconvEncode, ALoneSurrogateIsNoCharacterAnyEncodingHolds) {
  const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
  for (const char* encoding : {"CP932", "EUC-JP", "ISO-2022-JP-3"})
    EXPECT_FALSE(platform::IconvEncode(encoding, lone)) << encoding;
}

}  // namespace
