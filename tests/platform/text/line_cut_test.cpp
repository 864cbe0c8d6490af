/*
 * Checks which part of a text FindLineCut selects for a caret position and a line end, and what
 * remains once it is removed. The cases write the caret as '|' in the text, and Cut takes the mark
 * out, calls FindLineCut and applies the result.
 */
#include "platform/text/line_cut.h"

#include <gtest/gtest.h>

#include "platform/text/pane_lines.h"

namespace {

struct Case {
  const char* name;
  QString text;  // with '|' at the caret
  QString cut;
};

// Applies the cut to a text with a caret mark, giving what is cut and what stays.
std::pair<QString, QString> Cut(const QString& marked, const QString& lineEnd) {
  QString text = marked;
  // The text must hold a mark; its index becomes the caret's position once it is removed.
  const int caret = static_cast<int>(text.indexOf(u'|'));
  text.remove(caret, 1);
  const platform::LineCut cut = platform::FindLineCut(text, caret, lineEnd);
  // The braces evaluate from left to right, so the cut part is copied out before remove changes
  // the text.
  return {text.mid(cut.start, cut.length), text.remove(cut.start, cut.length)};
}

TEST(FindLineCut, CutsTheCaretsLineWithItsLineEnd) {
  for (const QString& end : {platform::kCrLf, platform::kLf}) {
    const Case cases[] = {
        {"caret inside def", "abc" + end + "d|ef" + end + "ghi", "def" + end},
        {"caret at the start of def", "abc" + end + "|def" + end + "ghi", "def" + end},
        {"caret at the end of def", "abc" + end + "def|" + end + "ghi", "def" + end},
        {"caret inside ghi", "abc" + end + "def" + end + "gh|i", "ghi"},
        {"caret at 0", "|abc" + end + "def" + end + "ghi", "abc" + end},
        {"empty pane", "|", ""},
        {"empty last line", "abc" + end + "|", ""},
        {"empty line", "abc" + end + "|" + end + "ghi", end},
    };
    for (const Case& c : cases) {
      const auto [cut, rest] = Cut(c.text, end);
      QString whole = c.text;
      whole.remove(u'|');
      EXPECT_EQ(cut, c.cut) << c.name << " / line end " << end.size();
      // Removes the first match of the expected cut. For the empty line that is the line end after
      // abc, which leaves the same text as removing the second one.
      EXPECT_EQ(rest, QString(whole).remove(whole.indexOf(c.cut), c.cut.size())) << c.name;
    }
  }
}

TEST(FindLineCut, TheCaretInsideACrLfCutsTheNextLine) {
  // "abc\r|\ndef": as the classic search for the CR before the caret does.
  EXPECT_EQ(Cut(QStringLiteral("abc\r|\ndef"), platform::kCrLf).first, QStringLiteral("def"));
}

TEST(FindLineCut, ALoneCrIsNoLineEndInACrLfPane) {
  // The lone CR stays inside the line that is cut.
  EXPECT_EQ(Cut(QStringLiteral("ab\rc|d\r\nef"), platform::kCrLf).first, QStringLiteral("ab\rcd\r\n"));
  EXPECT_EQ(Cut(QStringLiteral("ab\r\ncd\nef|"), platform::kLf).first, QStringLiteral("ef"));
}

}  // namespace
