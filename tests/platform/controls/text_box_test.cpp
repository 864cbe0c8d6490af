/*
 * Drives a text box that wraps a QPlainTextEdit and compares what its own interface reports with
 * what the Qt widget holds. The two count differently: a CR LF is two characters of Text but a
 * single block break in the document, so the tests look at both sides. The box also carries one
 * line end from call to call, taken from text that is set, or inserted into an empty box, and used
 * for breaks typed later. Keys, focus and menus come in as Qt events, so the tests need a
 * QApplication.
 */
#include "platform/controls/text_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "platform/text/line_cut.h"
#include "platform/text/text_codec.h"
#include "platform/ui/fonts.h"
#include "support/sandbox.h"

namespace {

using platform::TextBox;

// The cast is unchecked, so it holds only while TextBox wraps a QPlainTextEdit.
QPlainTextEdit* EditOf(const TextBox& box) { return static_cast<QPlainTextEdit*>(box.widget()); }

// Walks the document block by block. A block's text leaves out its break, and an empty document
// still has one block, so an empty box shows one empty line.
QStringList ShownLines(const TextBox& box) {
  QStringList lines;
  for (QTextBlock b = EditOf(box)->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
  return lines;
}

class TextBoxTest : public ::testing::Test {
 protected:
  // Declared before box, so it is built before the box that takes it as parent and is destroyed
  // after it.
  QWidget window;
  TextBox box{&window};
};

TEST_F(TextBoxTest, BreaksLinesAtCrLfAndLoneLfAndGivesTheTextBackUnchanged) {
  struct Case {
    const char* name;
    QString text;
    QStringList lines;
    QString lineEnd;
  };
  const QString cr = QString(platform::kCrMark);
  // One box goes through the cases in order, so a line end left over from the case before would
  // show. The lone CR case follows an LF text and still expects CR LF, which a text without a line
  // break falls back to. A lone CR breaks no line: the widget shows kCrMark in its place, while
  // Text gives the CR back.
  const Case cases[] = {
      {"CR LF", "abc\r\ndef\r\nghi", {"abc", "def", "ghi"}, "\r\n"},
      {"LF", "abc\ndef\n", {"abc", "def", ""}, "\n"},
      {"lone CR", "ab\rc\rd", {"ab" + cr + "c" + cr + "d"}, "\r\n"},
      {"CR LF with a lone CR", "a\rb\r\nc", {"a" + cr + "b", "c"}, "\r\n"},
      {"empty", "", {""}, "\r\n"},
      {"blank lines", "\r\n\r\n", {"", "", ""}, "\r\n"},
      {"Japanese", "日本語\nｶﾀｶﾅ", {"日本語", "ｶﾀｶﾅ"}, "\n"},
  };
  for (const Case& c : cases) {
    box.SetText(c.text);
    EXPECT_EQ(ShownLines(box), c.lines) << c.name;
    EXPECT_EQ(box.Text(), c.text) << c.name;
    EXPECT_EQ(box.LineEnd(), c.lineEnd) << c.name;
  }
}

TEST_F(TextBoxTest, MixedLineEndsComeBackInTheStyleOfTheText) {
  // One line end serves the whole text, so the bare LF comes back as CR LF and the text grows from
  // 6 to 7 characters.
  box.SetText(QStringLiteral("a\r\nb\nc"));
  EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb\r\nc"));
}

// A text file shown in one pane, copied into the other through Text and read
// back: nothing changes, line ends included.
TEST_F(TextBoxTest, ACorpusTextCopiedIntoAnotherBoxReadsBackUnchanged) {
  SKIP_WITHOUT_CORPUS();
  TextBox other(&window);
  const char* files[] = {"text/chardet/SHIFT_JIS/_ude_1.txt", "text/chardet/SHIFT_JIS/_ude_4.txt",
                         "text/uchardet/iso-2022-jp.txt", "text/chardet/CP932/hardsoft.at.webry.info.xml"};
  for (const char* relative : files) {
    QFile file(testing_support::CorpusPath(QString::fromLatin1(relative)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    const QString lf = platform::DecodeText(file.read(platform::kMaxTextBytes)).text;
    QString crlf = lf;
    // Puts a CR before each LF without looking for one already there, so the result is plain CR LF
    // text only when the decoded text has bare LF ends.
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    for (const QString& text : {lf, crlf}) {
      box.SetText(text);
      other.SetText(box.Text());
      EXPECT_EQ(other.Text(), text) << relative;
    }
  }
}

// Positions count characters of Text, so a CR LF counts two; a lone CR one.
TEST_F(TextBoxTest, SelectionCountsCharactersOfText) {
  struct Case {
    QString text;
    int start;
    int length;
    QString selected;
    int readStart;  // SelStart read back
    int caretLine;  // the shown line the selection starts on
  };
  // In the first text the CR LF pairs sit at 3-4 and 8-9, so "def" starts at 5 and "ghi" at 10. A
  // length past the end is cut: 99 from 10 selects three characters. In the case that starts at 4,
  // the position falls between CR and LF and reads back as 3; one character further is still
  // inside the pair, so nothing is selected.
  const Case cases[] = {
      {"abc\r\ndef\r\nghi", 5, 3, "def", 5, 1},
      {"abc\r\ndef\r\nghi", 2, 4, "c\r\nd", 2, 0},
      {"abc\r\ndef\r\nghi", 10, 99, "ghi", 10, 2},
      {"abc\ndef\nghi", 4, 4, "def\n", 4, 1},
      {"a\rb\r\nc", 2, 4, "b\r\nc", 2, 0},
      {"abc\r\ndef", 4, 1, "", 3, 0},  // inside a CR LF: the end of its line
      {"abc\r\ndef", 99, 5, "", 8, 1},
  };
  for (const Case& c : cases) {
    box.SetText(c.text);
    // The start goes first, because the length is counted from it.
    box.SetSelStart(c.start);
    box.SetSelLength(c.length);
    const std::string name = c.text.toStdString() + " @" + std::to_string(c.start);
    EXPECT_EQ(box.SelText(), c.selected) << name;
    EXPECT_EQ(box.SelStart(), c.readStart) << name;
    EXPECT_EQ(box.SelLength(), c.selected.size()) << name;
    // Qt's cursor position counts a break as one, so it differs from SelStart after a CR LF: "def"
    // is at 4 here and at 5 in Text. The block number is compared instead, which needs no
    // conversion.
    EXPECT_EQ(EditOf(box)->document()->findBlock(EditOf(box)->textCursor().selectionStart()).blockNumber(),
              c.caretLine)
        << name;
  }
}

TEST_F(TextBoxTest, SelTextReplacesTheSelectionAndBringsItsLineEnd) {
  box.SetText(QStringLiteral("abc\r\ndef"));
  box.SetSelStart(5);
  box.SetSelLength(3);
  box.SetSelText(QStringLiteral("x\r\ny"));
  EXPECT_EQ(box.Text(), QStringLiteral("abc\r\nx\r\ny"));
  // The caret ends up behind the inserted text with nothing selected: 5 for the start plus 4 for
  // x, CR, LF and y.
  EXPECT_EQ(box.SelStart(), 9);
  EXPECT_EQ(box.SelLength(), 0);

  box.SetSelText(QStringLiteral("z"));  // no line end: the box keeps CR LF
  EXPECT_EQ(box.Text(), QStringLiteral("abc\r\nx\r\nyz"));
  box.SetText(QString());
  // With no break of its own in the box, the inserted text decides the line end, so LF replaces
  // the CR LF that the empty text fell back to.
  box.SetSelText(QStringLiteral("p\nq"));  // an LF text pasted into an empty box
  EXPECT_EQ(box.Text(), QStringLiteral("p\nq"));
  EXPECT_EQ(box.LineEnd(), QStringLiteral("\n"));
}

TEST_F(TextBoxTest, TypedLineBreaksTakeTheBoxsLineEnd) {
  for (const QString& end : {platform::kCrLf, platform::kLf}) {
    // The break already in the text sets the box's line end, which Return must then use. The caret
    // moves past the whole break, from 1 to 3 for CR LF and to 2 for LF.
    box.SetText("ab" + end + "c");
    box.SetSelStart(1);
    QTest::keyClick(EditOf(box), Qt::Key_Return);
    EXPECT_EQ(box.Text(), "a" + end + "b" + end + "c");
    EXPECT_EQ(box.SelStart(), 1 + end.size());
  }
}

TEST_F(TextBoxTest, KeyPressGivesCharacterCodesAndMaySwallowOrReplaceThem) {
  QList<int> codes;
  int replaceWith = -1;  // -1: leave the code as it is
  // The code is passed by reference, so what the handler writes back is what the box types; 0
  // types nothing. That is why "leave it" needs a negative value here.
  QObject::connect(&box, &TextBox::KeyPress, [&](int& keyAscii) {
    codes << keyAscii;
    if (replaceWith >= 0) keyAscii = replaceWith;
  });
  box.SetText(QStringLiteral("abc"));
  box.SetSelStart(3);
  QTest::keyClick(EditOf(box), Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClicks(EditOf(box), QStringLiteral("d"));
  QTest::keyClick(EditOf(box), Qt::Key_Left);  // no character: no KeyPress
  QTest::keyClick(EditOf(box), Qt::Key_Backspace);
  // Ctrl+Y arrives as control code 25 and Backspace as 8. The text goes from "abc" to "abcd"; Left
  // puts the caret before the d, so Backspace takes the c and leaves "abd" with the caret at 2,
  // where the Z goes in later.
  EXPECT_EQ(codes, (QList<int>{25, 'd', 8}));
  EXPECT_EQ(box.Text(), QStringLiteral("abd"));

  replaceWith = 0;
  QTest::keyClicks(EditOf(box), QStringLiteral("x"));
  QTest::keyClick(EditOf(box), Qt::Key_Return);
  EXPECT_EQ(box.Text(), QStringLiteral("abd")) << "swallowed";
  replaceWith = 'Z';
  QTest::keyClicks(EditOf(box), QStringLiteral("x"));
  EXPECT_EQ(box.Text(), QStringLiteral("abZd"));
}

TEST_F(TextBoxTest, GotFocusIsRaisedWhenTheBoxTakesTheFocus) {
  TextBox other(&window);
  other.SetTop(2000);
  int focused = 0;
  QObject::connect(&box, &TextBox::GotFocus, [&] { ++focused; });
  window.show();
  window.activateWindow();
  // Qt gives keyboard focus only within the active window, so the waits below would time out
  // without this one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other.SetFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.widget()->hasFocus(); }));
  // Activating the window may already have focused the box. Focus is first moved to the other box
  // and the count cleared, so that the one event expected comes from SetFocus.
  focused = 0;
  box.SetFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return focused == 1; }));
}

TEST_F(TextBoxTest, PasteAndCopyKeepTheLineEnds) {
  box.SetText(QStringLiteral("ab"));
  box.SetSelStart(1);
  QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3"));
  EditOf(box)->paste();
  EXPECT_EQ(box.Text(), QStringLiteral("a1\r\n2\r3b"));
  box.SetSelStart(0);
  // Five characters of Text: a, 1, CR, LF and 2. The copy must put the CR LF on the clipboard, not
  // the single break of Qt's document.
  box.SetSelLength(5);
  EditOf(box)->copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a1\r\n2"));
}

// A right click, the Menu key and Shift+F10 open the editing menu with what
// the ContextMenu handler adds; the handler's command acts on the box.
TEST_F(TextBoxTest, TheContextMenuOpensWithTheHandlersCommands) {
  window.show();
  box.SetText(QStringLiteral("abc"));
  int raised = 0;
  QObject::connect(&box, &TextBox::ContextMenu, [&](QMenu* menu) {
    ++raised;
    QObject::connect(menu->addAction(QStringLiteral("全部消す")), &QAction::triggered,
                     [&] { box.SetText(QString()); });
  });
  // Gives null when no popup is open or when the popup is not a menu.
  const auto openMenu = [&] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  const auto rightClick = [&] {
    QWidget* viewport = EditOf(box)->viewport();
    // Mouse events of a scroll area go to its viewport, keyboard ones to the widget itself.
    // sendEvent returns only after handling, so the menu has to open without waiting for a choice,
    // or the test would stop here.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
  };
  // The windowing system (xcb, Wayland) delivers the Menu key so.
  const auto menuKey = [&] {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(EditOf(box), &event);
  };
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"right click", rightClick},
      {"Menu key", menuKey},
      {"Shift+F10", [&] { QTest::keyClick(EditOf(box), Qt::Key_F10, Qt::ShiftModifier); }},
  };
  int n = 0;
  for (const auto& [way, open] : ways) {
    open();
    // The count must rise by exactly one for each way, so a way that raised ContextMenu twice
    // fails too.
    EXPECT_EQ(raised, ++n) << way;
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr) << way;
    EXPECT_GT(menu->actions().size(), 2) << way << ": the editing commands come first";
    EXPECT_EQ(menu->actions().back()->text(), QStringLiteral("全部消す")) << way;
    menu->close();
    // The next way must start with no popup open, or openMenu could find this menu again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == nullptr; })) << way;
  }
  QTest::keyClick(EditOf(box), Qt::Key_Menu);
  EXPECT_EQ(raised, n) << "the Menu key's own press opens nothing more";
  EXPECT_EQ(box.Text(), QStringLiteral("abc")) << "no key typed into the box";
  rightClick();
  // trigger runs the handler's action at once but does not close the menu, so that is done by hand
  // below.
  openMenu()->actions().back()->trigger();
  EXPECT_EQ(box.Text(), QString());
  openMenu()->close();
}

// The cut key's selection, as the second pane's handler makes it.
TEST_F(TextBoxTest, TheLineCutSelectsAndRemovesTheCaretsLine) {
  struct Case {
    const char* name;
    int caret;  // with the text abc / def / ghi, in characters of Text for CR LF
    const char* cut;
    const char* rest;
  };
  // The bar stands for the line end under test. A cut takes the line with its break, but the last
  // line has none after it, so cutting "ghi" leaves the break behind "def".
  const Case cases[] = {
      {"caret in def", 6, "def|", "abc|ghi"},
      {"caret in ghi", 11, "ghi", "abc|def|"},
      {"caret at 0", 0, "abc|", "def|ghi"},
  };
  for (const QString& end : {platform::kCrLf, platform::kLf}) {
    auto withEnd = [&](const char* s) { return QString::fromLatin1(s).replace(u'|', end); };
    for (const Case& c : cases) {
      box.SetText(withEnd("abc|def|ghi"));
      // Carets are given for CR LF, where each line takes 5 characters. With LF one is taken off
      // for each break passed: 6 becomes 5 and 11 becomes 9, still the e and the h.
      box.SetSelStart(end == platform::kCrLf ? c.caret : c.caret - c.caret / 5);
      const platform::LineCut cut = platform::FindLineCut(box.Text(), box.SelStart(), box.LineEnd());
      box.SetSelStart(cut.start);
      box.SetSelLength(cut.length);
      EXPECT_EQ(box.SelText(), withEnd(c.cut)) << c.name << " / " << end.size();
      box.SetSelText(QString());
      EXPECT_EQ(box.Text(), withEnd(c.rest)) << c.name << " / " << end.size();
    }
  }
  // With no text there is no line to cut; the result must still be usable as a selection, an empty
  // one.
  box.SetText(QString());
  const platform::LineCut cut = platform::FindLineCut(box.Text(), box.SelStart(), box.LineEnd());
  box.SetSelStart(cut.start);
  box.SetSelLength(cut.length);
  EXPECT_EQ(box.SelText(), QString()) << "empty pane";
}

TEST_F(TextBoxTest, MinchoColumnsAreSixAndAHalfPixels) {
  const QFontMetricsF metrics(platform::MinchoFont());
  // Qt quietly substitutes another font when one is missing, so the family is checked before its
  // widths are.
  EXPECT_EQ(QFontInfo(platform::MinchoFont()).family(), QStringLiteral("IPAMincho"));
  EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(u'0'), 6.5);
  EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("あ")), 13.0);

  box.SetFont(platform::MinchoFont());
  box.Move(0, 0, 9000, 3000);
  window.show();
  box.SetText(QString(80, u'x') + "\r\n" + QString(40, u'あ'));
  QTextCursor cursor(EditOf(box)->document());
  auto x = [&](int position) {
    cursor.setPosition(position);
    return EditOf(box)->cursorRect(cursor).left();
  };
  // 80 times 6.5 is 520; widths rounded to whole pixels would give 480 or 560. Positions here are
  // Qt's, with the break counting one, so the second line starts at 81 and its 40 characters of 13
  // pixels end at 121.
  EXPECT_EQ(x(80) - x(0), 520) << "80 half-width columns";
  EXPECT_EQ(x(121) - x(81), 520) << "40 full-width characters";
}

TEST(SingleLineTextBox, HoldsOneLineAndLeavesEnterToTheDialog) {
  QWidget window;
  TextBox box(&window, platform::PaneLines::Single);
  box.SetText(QStringLiteral("a\r\nb\nc"));
  EXPECT_EQ(ShownLines(box).size(), 1);
  // Mixed line ends come back as they were, unlike in a box of several lines, which gives them one
  // style.
  EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb\nc"));
  EXPECT_EQ(EditOf(box)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  int enters = 0;
  QObject::connect(&box, &TextBox::KeyPress, [&](int& keyAscii) { enters += keyAscii == 13; });
  // Built by hand so that its accepted flag can be read afterwards. A key event starts out
  // accepted, so the box has to ignore it explicitly, though KeyPress is still raised with 13.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(EditOf(box), &enter);
  EXPECT_EQ(enters, 1);
  EXPECT_FALSE(enter.isAccepted()) << "goes on to the dialog's default button";
  EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb\nc"));
}

}  // namespace
