/*
 * Checks the main form as it is built and as a user meets it: menu tree, button positions, tab
 * order, ruler, fonts, icon, and how focus and keys behave. The first group of tests makes its own
 * ProgramFiles and ProgramSession in each test and reads the controls directly. The second group
 * shares the ShownWindow fixture, which makes the window active first, because keyboard focus
 * depends on it. Positions on the form are in twips, while widget geometry is in pixels, so the
 * tests compare values of one kind only.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <optional>
#include <utility>

#include "platform/ui/fonts.h"
#include "platform/ui/program_icon.h"
#include "support/program_session.h"

namespace {

using testing_support::ProgramFiles;
using testing_support::ProgramSession;

// Flattens the menu bar into one list: each title is followed by its items, indented by two
// spaces, with a separator written as "  -". One comparison then covers order, nesting and
// separators.
QStringList MenuCaptions(const QMenuBar* bar) {
  QStringList captions;
  for (const QAction* top : bar->actions()) {
    captions << top->text();
    for (const QAction* item : top->menu()->actions())
      captions << (item->isSeparator() ? QStringLiteral("  -") : QStringLiteral("  ") + item->text());
  }
  return captions;
}

TEST(Form1Layout, MenuTreeWithSeparatorsAndTheUncheckedFilterItem) {
  ProgramFiles files;
  ProgramSession run(files, false);
  const QStringList expected = {
      "ﾌｧｲﾙ",   "  CBｺﾋﾟｰ", "  ﾌｧｲﾙ作成", "  -",     "  終了", "他",
      "  設定", "  -",      "  ﾌｲﾙﾀなし", "  ｴﾃﾞｨﾀ", "  -",    "  About",
  };
  EXPECT_EQ(MenuCaptions(run.form.Form.menuBar()), expected);
  EXPECT_FALSE(run.form.Nonfil_idm.Checked());
  for (const QAction* top : run.form.Form.menuBar()->actions())
    for (const QAction* item : top->menu()->actions()) {
      EXPECT_TRUE(item->isEnabled());
      EXPECT_FALSE(item->isChecked());
      EXPECT_TRUE(item->shortcut().isEmpty());
    }
}

// Shortcut buttons count row by row; the second row begins under button 0.
TEST(Form1Layout, ShortcutButtonsAreNumberedRowByRow) {
  ProgramFiles files;
  ProgramSession run(files, false);
  for (int i = 0; i < 10; ++i) {
    const platform::CommandButton& b = run.form.Command1[i];
    EXPECT_EQ(b.Index(), i);
    // Five buttons to a row, 360 twips apart: button 7 is at 2 * 360 = 720 from the left and 240
    // from the top.
    EXPECT_EQ(b.Left(), (i % 5) * 360) << i;
    EXPECT_EQ(b.Top(), i < 5 ? 0 : 240) << i;
  }
}

// The two "Sv" buttons and the two "Cp" buttons share a caption only.
TEST(Form1Layout, OnlyTheFirstSvSavesTheSettings) {
  ProgramFiles files;
  ProgramSession run(files);
  // The captions are equal, so a user cannot tell the buttons apart by them; the clicks below show
  // which one writes.
  ASSERT_EQ(run.form.Command16.Caption(), run.form.Command9.Caption());
  ASSERT_EQ(run.form.Command2.Caption(), run.form.Command10.Caption());
  // The button that must not save is pressed first, while no INI file exists; after Command9 its
  // effect could no longer be seen. Clicking the widget also exercises the connection to the
  // handler.
  static_cast<QPushButton*>(run.form.Command16.widget())->click();
  EXPECT_FALSE(QFile::exists(files.ini()));
  static_cast<QPushButton*>(run.form.Command9.widget())->click();
  EXPECT_TRUE(QFile::exists(files.ini()));
}

TEST(Form1Layout, TabFollowsTheKeyboardOrderOfTheForm) {
  ProgramFiles files;
  ProgramSession run(files);
  Form1& f = run.form;
  // A widget gets the application's focus only in the active window, so this comes before any Tab
  // is sent.
  QApplication::setActiveWindow(f.Form.widget());
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Form.widget()));
  // The expected chain does not follow the array indices: Command1[4] comes before Command1[0].
  const std::vector<const platform::Control*> order = {
      &f.File1,       &f.Dir1,        &f.Drive1,      &f.MMControl1,  &f.Command1[4], &f.Command1[0],
      &f.Command1[1], &f.Command1[2], &f.Command1[3], &f.Command3,    &f.Command4,    &f.Command5,
      &f.Command6,    &f.Command2,    &f.Command1[5], &f.Command1[6], &f.Command1[7], &f.Command1[8],
      &f.Command1[9], &f.Command7[0], &f.Command7[1], &f.Command8[0], &f.Picture1,    &f.Command8[2],
      &f.Command9,    &f.Command10,   &f.Command11,   &f.Command12,   &f.Command13,   &f.Command14,
      &f.Command15,   &f.Command16,   &f.Text1,       &f.Text2,       &f.Picture2,
  };

  // "M" is disabled in mode M, and the panes the viewer hides take no focus,
  // so Tab passes them by.
  ASSERT_FALSE(f.Command8[1].Enabled());
  std::vector<const platform::Control*> stops;
  for (const platform::Control* c : order)
    if (c->Enabled() && c->widget()->isVisible()) stops.push_back(c);
  // Keeps the filter above from emptying the list and letting the loop pass with little to check.
  ASSERT_GT(stops.size(), 20u);
  f.File1.SetFocus();
  for (size_t i = 0; i < stops.size(); ++i) {
    QWidget* stop = stops[i]->widget();
    while (stop->focusProxy()) stop = stop->focusProxy();  // a control may hand its focus to a part
    // Fatal, because after one wrong stop every later comparison would be off as well.
    ASSERT_EQ(QApplication::focusWidget(), stop) << "stop " << i;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // The Tab sent from the last stop must lead back to the file list.
  EXPECT_EQ(QApplication::focusWidget(), stops[0]->widget()) << "the chain closes";
}

// The ruler's marks stand over the text columns of a pane placed where the
// pane layout puts it, all 80 of them inside the strip.
TEST(Form1Layout, TheRulerMarksLineUpWithTheTextColumns) {
  ProgramFiles files;
  ProgramSession run(files);
  Form1& f = run.form;
  f.Text1.Move(2150, 0, 9000, 1500);
  const QString ruler = f.Label1.Caption();
  ASSERT_EQ(ruler.size(), 80);
  // The pane is given the ruler's own text, so that column n has the same characters before it in
  // both places.
  f.Text1.SetText(ruler);
  EXPECT_EQ(f.Label1.widget()->font(), f.Text1.widget()->font());
  const auto* edit = qobject_cast<const QPlainTextEdit*>(f.Text1.widget());
  ASSERT_NE(edit, nullptr);
  const QFontMetricsF metrics(f.Label1.widget()->font());
  // The first, tenth, 41st and last columns: an error in character width adds up along the line
  // and shows most at 79.
  for (const int column : {0, 9, 40, 79}) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(column);
    const double textX = edit->viewport()->mapTo(f.Form.client(), edit->cursorRect(cursor).topLeft()).x();
    // Both positions are mapped to the client area: the caret's left edge in the pane, and the
    // label's left edge plus the width of the text before the column.
    const double markX = f.Label1.widget()->mapTo(f.Form.client(), QPoint(0, 0)).x() +
                         metrics.horizontalAdvance(ruler.left(column));
    EXPECT_NEAR(markX, textX, 1.0) << "column " << column;
  }
  EXPECT_LE(f.Label1.Left() + f.Label1.Width(), f.Picture2.Width()) << "the 80th mark is shown";
}

// A caption whose glyph the font lacks would show as an empty box.
TEST(Form1Layout, EveryCaptionCanBeDrawnInItsFont) {
  ProgramFiles files;
  // Set before the session is built, so that the controls are created with the program's interface
  // font.
  QApplication::setFont(platform::UiFont());
  ProgramSession run(files, false);
  std::vector<std::pair<QString, QFont>> texts;
  for (QPushButton* b : run.form.Form.client()->findChildren<QPushButton*>())
    texts.emplace_back(b->text(), b->font());
  for (const QAction* top : run.form.Form.menuBar()->actions()) {
    texts.emplace_back(top->text(), run.form.Form.menuBar()->font());
    for (const QAction* item : top->menu()->actions()) texts.emplace_back(item->text(), top->menu()->font());
  }
  // There are 28 push buttons, and the 12 menu entries are two titles and ten items, separators
  // included. The media control's buttons are tool buttons and are not counted. A changed count
  // means the search above no longer covers the form as expected.
  ASSERT_EQ(texts.size(), 28u + 12u);
  for (const auto& [text, font] : texts) {
    const QFontMetrics metrics(font);
    // Goes by whole code points, so a character stored as a surrogate pair is looked up once and
    // not as two halves.
    for (const uint c : text.toUcs4()) EXPECT_TRUE(metrics.inFontUcs4(c)) << text.toStdString();
  }
}

TEST(Form1Layout, TheWindowShowsTheProgramIcon) {
  const QImage icon = platform::ProgramIconImage();
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_LE(icon.colorCount(), 16);
  EXPECT_EQ(icon.pixelColor(0, 0), QColor(0, 0, 0)) << "the dark frame";
  EXPECT_EQ(icon.pixelColor(16, 3), QColor(192, 192, 192)) << "the grey tile";
  ProgramFiles files;
  ProgramSession run(files, false);
  // Comparing images takes their format into account, so both sides are converted to the same one,
  // without alpha.
  EXPECT_EQ(
      run.form.Form.widget()->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
      icon.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(run.form.Form.Caption(), QStringLiteral("Quorvin!!"));
}

}  // namespace

namespace {

// The program shown and made the active window, as the desktop starts it, in
// c:\start of a drive map that holds a.txt and b.txt there.
class ShownWindow : public ::testing::Test {
 protected:
  // The order matters: the files and the current directory come first, then the drives read from
  // the map, then the session that starts there. A constructor cannot use the ASSERT macros, so a
  // window that does not become active is reported with ADD_FAILURE.
  ShownWindow() {
    map.box().write("c/start/a.txt", "a");
    map.box().write("c/start/b.txt", "b");
    QDir::setCurrent(map.host("c/start"));
    drives.emplace(map.windowsDir());
    run.emplace(profiles, ui, *drives);
    QApplication::setActiveWindow(run->form.Form.widget());
    if (!QTest::qWaitForWindowActive(run->form.Form.widget())) ADD_FAILURE() << "window not active";
  }

  testing_support::DriveMap map;
  testing_support::RecordingUi ui;
  platform::ProfileFiles profiles{map.windowsDir()};
  // Optional, so that the constructor can create them after the files exist. Members are destroyed
  // in reverse order, so the session goes before the drives, profiles and map it works with.
  std::optional<platform::Drives> drives;
  std::optional<ProgramSession> run;
};

// Right after start the arrow keys walk the files, and Space saves nothing.
TEST_F(ShownWindow, TheFocusStartsOnTheFileList) {
  EXPECT_EQ(QApplication::focusWidget(), run->form.File1.widget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(QFile::exists(map.windowsDir() + "/Quorvin.INI")) << "Space went to a button";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  // Polls until the name changes instead of expecting it right after the key event.
  QTRY_COMPARE(run->settings.CurrentName, QStringLiteral("b.txt"));
}

// The transport buttons lie left of the viewing area, each wide enough to be
// pressed, in every size mode.
TEST_F(ShownWindow, TheMediaButtonsLieLeftOfTheViewingArea) {
  Form1& f = run->form;
  const QList<QToolButton*> buttons = f.MMControl1.widget()->findChildren<QToolButton*>();
  // Fatal, as the loop below would pass without checking anything if no button were found.
  ASSERT_EQ(buttons.size(), 4);
  for (const int mode : {0, 1, 2}) {
    f.Command8_Click(mode);
    // Lets pending events run, so that the geometry read next belongs to the new mode.
    QTest::qWait(0);
    ASSERT_TRUE(f.Text1.widget()->isVisible());
    const QRect viewing = f.Text1.widget()->geometry();
    for (const QToolButton* b : buttons) {
      const QRect r(b->mapTo(f.Form.client(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
      EXPECT_GE(r.width(), 20) << b->objectName().toStdString();
      // QRect::right() is the last pixel inside the rectangle: with a viewing area starting at
      // 143, a button may reach 142 at most.
      EXPECT_LE(r.right(), viewing.left() - 1) << b->objectName().toStdString() << " in mode " << mode;
    }
  }
}

// Enter and keypad Enter press the focused button, as Space does.
TEST_F(ShownWindow, EnterPressesTheFocusedButton) {
  Form1& f = run->form;
  const QString ini = map.windowsDir() + "/Quorvin.INI";
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
    // Removed on each pass, or the file saved by the first key would make the second key's check
    // pass.
    QFile::remove(ini);
    f.Command9.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    EXPECT_TRUE(QFile::exists(ini)) << "Sv by key " << key;
    f.Command8[0].SetFocus();
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    EXPECT_EQ(run->settings.SizeMode, 0) << "L by key " << key;
    // Back to mode M, so that the next key has to change the mode to L again.
    f.Command8_Click(1);
  }
}

}  // namespace
