#include "platform/core/files/file_pattern.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

class FilePatternTest : public ::testing::TestWithParam<Case> {};

TEST_P(FilePatternTest, MatchesByTheClassicRules) {
  const Case& c = GetParam();
  EXPECT_EQ(platform::FilePattern(QString::fromUtf8(c.pattern)).Matches(QString::fromUtf8(c.name)), c.matches)
      << c.pattern << " / " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilePatternTest,
    ::testing::Values(
        // "*.*" and "*" take every name, with or without a dot
        Case{"*.*", "makefile", true}, Case{"*.*", "a.b.c", true}, Case{"*.*", "trailing.", true},
        Case{"*", "a.txt", true},
        // extensions without regard to case, and only the last one counts
        Case{"*.bmp", "PHOTO.BMP", true}, Case{"*.BMP", "photo.bmp", true}, Case{"*.bmp", "a.bmp.bak", false},
        Case{"*.txt", "a.b.txt", true}, Case{"*.txt", "txt", false}, Case{"*.txt", "notes.doc", false},
        Case{"*.txt", ".txt", true}, Case{"*.txt", "atxt", false}, Case{"*.txt", "a.txtx", false},
        Case{"*.ÉTÉ", "x.été", true}, Case{"*.tx", "a.txt", false},
        // extensions of several lengths, and longer than four characters
        Case{"*.jpeg;*.md;*.c", "A.JPEG", true}, Case{"*.jpeg;*.md;*.c", "a.md", true},
        Case{"*.jpeg;*.md;*.c", "x.C", true}, Case{"*.jpeg;*.md;*.c", "a.peg", false},
        Case{"*.html5", "x.HTML5", true}, Case{"*.html5", "x.tml5", false}, Case{"*.html5", "html5", false},
        Case{"*.t?t", "a.TXT", true}, Case{"*.写真", "旅行.写真", true},
        // "*." is the names without a dot; "name.*" the name with any or no extension
        Case{"*.", "makefile", true}, Case{"*.", "a.b", false}, Case{"read.*", "read", true},
        Case{"read.*", "read.me", true}, Case{"read.*", "reader", false},
        // "?" is one character, or none at a dot or at the end
        Case{"?.txt", "a.txt", true}, Case{"?.txt", "ab.txt", false}, Case{"a?.txt", "a.txt", true},
        Case{"???", "ab", true}, Case{"?", "ab", false}, Case{"a?b", "a.b", false}, Case{"a?c", "abc", true},
        // stars in the middle, literal dots and blanks
        Case{"a*z", "abcz", true}, Case{"a*z", "abc", false},
        Case{"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        Case{"new file.txt", "NEW FILE.txt", true}, Case{"a.b", "a.b", true}, Case{"a.b", "ab", false},
        // pattern lists: any piece, blanks around pieces, empty pieces; an empty list takes all
        Case{"*.txt;*.bmp", "x.bmp", true}, Case{"*.txt; *.bmp ", "x.bmp", true},
        Case{"*.txt;;*.bmp", "x.doc", false}, Case{"", "anything", true}, Case{";", "anything", true}));

TEST(FilePattern, ReportsWhenItTakesEveryName) {
  EXPECT_TRUE(platform::FilePattern("*.*").MatchesAll());
  EXPECT_TRUE(platform::FilePattern("*.txt;*").MatchesAll());
  EXPECT_FALSE(platform::FilePattern("*.txt;*.bmp").MatchesAll());
}

}  // namespace
