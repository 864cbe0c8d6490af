/*
 * Checks the strict conversions where characters break off. With InputEnd::kMayBeCut a character
 * left unfinished at the very end is accepted, with kComplete it is an error, and encoding refuses
 * half of a surrogate pair.
 */
#include "platform/core/encoding/iconv_codec.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::InputEnd;

// Whether bytes that stop inside a character count against them is the
// caller's choice; everything else invalid is invalid either way.
TEST(InputEnd, OnlyACharacterCutOffAtTheEndDependsOnIt) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool validComplete;
    bool validMayBeCut;
  };
  // E5 86 begins 写 (E5 86 99), so it may be cut at the end but not before "!". E0 80, ED A0 and F4
  // 90 are short too, yet no further byte could make them valid.
  const Case utf8Cases[] = {
      {"whole", "ok \xe5\x86\x99", true, true},
      {"写 cut off", "ok \xe5\x86", false, true},
      {"😀 cut off after ASCII", "12345678\xf0\x9f", false, true},
      {"cut off in the middle", "12345678\xe5\x86!", false, false},
      {"the start of an overlong form", "\xe0\x80", false, false},
      {"the start of a surrogate", "\xed\xa0", false, false},
      {"the start of a value past U+10FFFF", "\xf4\x90", false, false},
  };
  for (const Case& c : utf8Cases) {
    EXPECT_EQ(platform::IsValidUtf8(c.bytes, InputEnd::kComplete), c.validComplete) << c.what;
    EXPECT_EQ(platform::IsValidUtf8(c.bytes, InputEnd::kMayBeCut), c.validMayBeCut) << c.what;
  }

  struct DecodeCase {
    QByteArray bytes;
    std::optional<QString> complete;
    std::optional<QString> mayBeCut;
  };
  // 82 A0 is あ and a lone 82 waits for its second byte, while FF is refused in both modes.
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
  // 0xD800 is the first half of a pair, and "b" cannot complete it.
  const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
  for (const char* encoding : {"CP932", "EUC-JP", "ISO-2022-JP-3"})
    EXPECT_FALSE(platform::IconvEncode(encoding, lone)) << encoding;
}

}  // namespace
