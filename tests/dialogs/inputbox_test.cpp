/*
 * Plays the user in the name dialog and checks what a caller reads afterwards from the settings
 * store: InputResult and DialogCancelled. Run shows the dialog modally while a script types and
 * clicks inside it, so anything about the open dialog has to be recorded by the script and checked
 * once Run returns. The fixture gives each test a fresh store on a sandboxed directory.
 */
#include "dialogs/inputbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWindow>

#include "platform/core/profile/profile_file.h"
#include "settings/settings_store.h"
#include "support/modal_dialog_script.h"
#include "support/sandbox.h"

namespace {

using testing_support::ModalDialogScript;
using testing_support::Press;
using testing_support::Type;

// What the dialog showed as it opened.
struct Shown {
  QString caption;
  QString text;
};

class NameInputDialogTest : public ::testing::Test {
 protected:
  // A known old value, so a result the dialog left alone can be told from one it wrote.
  NameInputDialogTest() { settings.InputResult = "before"; }

  // The calling sequence of every caller; the script acts as the user.
  Shown Run(const QString& proposed, std::function<void()> script) {
    // Cleared before each showing, so a 1 left by an earlier cancelled run cannot pass for this
    // one's answer.
    settings.DialogCancelled = 0;
    // Has to exist before ShowModal, which does not return until the dialog is closed.
    ModalDialogScript user(std::move(script));
    NameInputDialog dialog(settings, nullptr);
    dialog.Form.SetCaption("ﾘﾈｰﾑ");
    dialog.Text1.SetText(proposed);
    dialog.Form.ShowModal();
    // These checks do not end the test, so the caller's own checks still run and report.
    EXPECT_TRUE(user.opened);
    EXPECT_FALSE(user.timedOut);
    return {user.caption, user.text};
  }

  // The order of these three matters: each is built from the one before, and settings keeps a
  // reference to profiles.
  testing_support::Sandbox box;
  platform::ProfileFiles profiles{box.windowsDir()};
  SettingsStore settings{profiles, [] { return QStringLiteral("c:\\"); }};
};

// Looks at the dialog as constructed, without showing it.
TEST_F(NameInputDialogTest, TheStoredDefinition) {
  NameInputDialog d(settings, nullptr);
  EXPECT_EQ(d.Form.Caption(), "ﾃﾞｨﾚｸﾄﾘ");
  EXPECT_EQ(d.Text1.Text(), "");
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::array{d.Form.Left(), d.Form.Top(), d.Form.Width(), d.Form.Height()}),
            (std::array{1110, 4470, 2025, 1515}));
  EXPECT_EQ(d.Panel3D1.widget()->parentWidget(), d.Form.client());
  EXPECT_EQ((std::array{d.Panel3D1.Left(), d.Panel3D1.Top(), d.Panel3D1.Width(), d.Panel3D1.Height()}),
            (std::array{120, 120, 1815, 1335}));
  // The list's type is spelled out because the three addresses are of different control types and
  // would not deduce to one.
  for (const platform::Control* c :
       std::initializer_list<const platform::Control*>{&d.Text1, &d.Command1, &d.Command2})
    EXPECT_EQ(c->widget()->parentWidget(), d.Panel3D1.widget());
  EXPECT_EQ((std::array{d.Text1.Left(), d.Text1.Top(), d.Text1.Width(), d.Text1.Height()}),
            (std::array{120, 120, 1575, 405}));
  EXPECT_EQ((std::array{d.Command1.Left(), d.Command1.Top(), d.Command1.Width(), d.Command1.Height()}),
            (std::array{120, 720, 735, 375}));
  // Cancel ends at 960 + 735 = 1695, the right edge of the text box (120 + 1575).
  EXPECT_EQ((std::array{d.Command2.Left(), d.Command2.Top(), d.Command2.Width(), d.Command2.Height()}),
            (std::array{960, 720, 735, 375}));
  EXPECT_EQ(d.Command1.Caption(), "OK");
  EXPECT_EQ(d.Command2.Caption(), "ｷｬﾝｾﾙ");

  const Qt::WindowFlags flags = d.Form.widget()->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  // The title bar has no buttons, yet the desktop can still close the window; KeyCases covers
  // that.
  for (const Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
    EXPECT_FALSE(flags.testFlag(absent)) << absent;
  // Equal minimum and maximum sizes leave the user nothing to drag.
  EXPECT_EQ(d.Form.widget()->minimumSize(), d.Form.widget()->maximumSize()) << "not resizable";
  EXPECT_EQ(d.Form.widget()->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(d.Panel3D1.widget()->palette().color(QPalette::Window), QColor(192, 192, 192));
  // A default button could take Enter for itself, while the next test expects the first Enter only
  // to move the focus.
  for (const QPushButton* b : d.Form.widget()->findChildren<QPushButton*>())
    EXPECT_FALSE(b->isDefault() || b->autoDefault()) << "no default button";
}

TEST_F(NameInputDialogTest, EnterMovesTheFocusToOkAndASecondEnterConfirms) {
  // Filled in while the dialog is open and checked after it has closed, when its widgets can no
  // longer be asked.
  QString focusAfterFirstEnter;
  QString textAfterFirstEnter;
  const auto shown = Run("old.txt", [&] {
    Type("new.txt");  // the proposed name is selected: typing replaces it
    Press(Qt::Key_Return);
    const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    focusAfterFirstEnter = focused != nullptr ? focused->text() : QStringLiteral("(no button)");
    // The box is a multi-line editor, which by itself would turn Enter into a line break and give
    // "new.txt\n".
    textAfterFirstEnter = QApplication::activeModalWidget()->findChild<QPlainTextEdit*>()->toPlainText();
    // This closes the dialog, so nothing after it may use the active modal widget.
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(shown.caption, "ﾘﾈｰﾑ");
  // The text as the dialog opened, not what was typed later.
  EXPECT_EQ(shown.text, "old.txt");
  EXPECT_EQ(focusAfterFirstEnter, "OK") << "the dialog stays open, the focus on OK";
  EXPECT_EQ(textAfterFirstEnter, "new.txt") << "Enter is swallowed, nothing inserted";
  EXPECT_EQ(settings.InputResult, "new.txt");
  EXPECT_EQ(settings.DialogCancelled, 0);
}

// Each case: the keys after the dialog opens, then what the caller reads.
struct KeyCase {
  const char* name;
  std::function<void()> keys;
  // "before" here means the dialog must not have touched InputResult.
  const char* inputResult;
  int cancelled;
};

TEST_F(NameInputDialogTest, KeyCases) {
  // Written by the first case alone and checked after the loop.
  QString afterEscape;  // the focused button and whether the dialog is still open
  const KeyCase cases[] = {
      {"Escape then Enter cancels",
       [&] {
         Press(Qt::Key_Escape);
         const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
         afterEscape = (focused != nullptr ? focused->text() : QStringLiteral("(no button)")) +
                       (QApplication::activeModalWidget() != nullptr ? " open" : " closed");
         // The focus is on Cancel by now, so Enter presses it rather than confirming.
         Press(Qt::Key_Return);
       },
       "before", 1},
      {"OK on an empty box gives the empty text",
       [] {
         // Delete removes the whole selected proposal; the first Enter then moves to OK and the
         // second confirms. The empty result differs from "before", which shows that it was really
         // stored.
         Press(Qt::Key_Delete);
         Press(Qt::Key_Return);
         Press(Qt::Key_Return);
       },
       "", 0},
      {"Cancel after typing keeps the old InputResult",
       [] {
         Type("typed");
         Press(Qt::Key_Escape);
         // Space presses the focused button, here Cancel, so "typed" is dropped.
         Press(Qt::Key_Space);
       },
       "before", 1},
      {"blanks before and after are kept",
       [] {
         Type("  a b  ");
         Press(Qt::Key_Return);
         Press(Qt::Key_Space);
       },
       "  a b  ", 0},
      {"Tab to OK and Space",
       [] {
         // The text is x/..\y: both kinds of slash and the dots come back unchanged, so the dialog
         // does not judge names.
         Type("x/..\\y");
         // Tab has to leave the editor; a tab character put into the text would show in the
         // result.
         Press(Qt::Key_Tab);
         Press(Qt::Key_Space);
       },
       "x/..\\y", 0},
      {"the desktop's close (Alt+F4) counts as Cancel",
       [] {
         Type("typed");
         // Closes through the window itself, with neither button involved.
         QApplication::activeModalWidget()->windowHandle()->close();
       },
       "before", 1},
  };
  for (const KeyCase& c : cases) {
    // Needed for each case: the empty-box case leaves "" behind, and the cancel case after it
    // expects "before".
    settings.InputResult = "before";
    Run("proposed", c.keys);
    EXPECT_EQ(settings.InputResult, c.inputResult) << c.name;
    EXPECT_EQ(settings.DialogCancelled, c.cancelled) << c.name;
  }
  EXPECT_EQ(afterEscape, "ｷｬﾝｾﾙ open") << "Escape only moves the focus to Cancel";
}

TEST_F(NameInputDialogTest, AMouseClickOnOkOrCancel) {
  Run("", [] {
    Type("clicked");
    // The buttons are found in the order they were added to the panel: 0 is OK, 1 is Cancel.
    QTest::mouseClick(QApplication::activeModalWidget()->findChildren<QPushButton*>().at(0), Qt::LeftButton);
  });
  EXPECT_EQ(settings.InputResult, "clicked");
  EXPECT_EQ(settings.DialogCancelled, 0);
  Run("", [] {
    Type("other");
    QTest::mouseClick(QApplication::activeModalWidget()->findChildren<QPushButton*>().at(1), Qt::LeftButton);
  });
  // InputResult is deliberately not reset between the two runs: the first run's "clicked" must
  // survive the cancelled "other".
  EXPECT_EQ(settings.InputResult, "clicked");
  EXPECT_EQ(settings.DialogCancelled, 1);
}

TEST_F(NameInputDialogTest, EveryShowingStartsFromTheStoredDefinition) {
  // This run changes both caption and text, so the new dialog below would show either one if it
  // carried over.
  Run("a rename's name", testing_support::NameTyped("x"));
  NameInputDialog next(settings, nullptr);
  EXPECT_EQ(next.Form.Caption(), "ﾃﾞｨﾚｸﾄﾘ");
  EXPECT_EQ(next.Text1.Text(), "");
}

}  // namespace
