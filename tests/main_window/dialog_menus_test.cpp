/*
 * Opens the settings dialog and the About box through their menu actions and checks what each way
 * of closing them leaves in the main window, the settings and the INI file. A test hands its step
 * to Settings, which arms it for the dialog's modal loop and then triggers the menu action. That
 * trigger returns only when the dialog has closed, so checks placed after Settings see the
 * finished result. The selected row of File1 serves several tests as a marker, because a re-read
 * list falls back to row 0.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "dialogs/setting.h"
#include "platform/ui/program_icon.h"
#include "support/modal.h"
#include "support/program_session.h"

namespace {

using testing_support::WhenModalShown;

// The program started in c:\doc, shown, with the settings dialog opened from
// the menu "他" and worked on from inside its modal loop.
class DialogMenusTest : public testing_support::ProgramUnderTest {
 protected:
  // The files and the current directory must be in place before SetUp calls Start, since the
  // program lists the directory it starts in. c.xyz is there to be left out by the initial filter
  // pattern.
  DialogMenusTest() {
    for (const char* file : {"c/doc/a.txt", "c/doc/b.bmp", "c/doc/c.xyz"}) map.box().write(file, "x");
    QDir::setCurrent(map.host("c/doc"));
  }
  void SetUp() override {
    Start();
    form->Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Form.widget()));
  }

  // Opens "設定" and runs the step on the dialog while it shows.
  void Settings(const std::function<void(Form3&)>& step) {
    // Armed before the trigger below, because the trigger blocks in the modal loop and nothing
    // after it runs until the dialog is gone.
    WhenModalShown([&](QWidget* modal) {
      Form3* dialog = form->SettingsDialog();
      ASSERT_TRUE(dialog);
      EXPECT_EQ(modal, dialog->Form.widget()) << "the dialog is the modal window";
      step(*dialog);
      // A step that leaves the dialog open gets it cancelled here; otherwise the modal loop would
      // not end and the trigger would not return.
      if (!dialog->Form.IsClosed()) dialog->Command3_Click();
    });
    form->Setting_idm.action()->trigger();
    EXPECT_FALSE(form->SettingsDialog()) << "unloaded when the menu handler returns";
  }

  // The names as the list control shows them, so after filtering and in list order.
  QStringList Files() const {
    QStringList names;
    for (int i = 0; i < form->File1.ListCount(); ++i) names << form->File1.List(i);
    return names;
  }
};

TEST_F(DialogMenusTest, TheScrollBarsEndsGiveTheTimer100And10000Milliseconds) {
  const struct {
    Qt::Key key;
    const char* label;
    int interval;
  } cases[] = {{Qt::Key_Home, "0.1", 100}, {Qt::Key_End, "10", 10000}};
  // The scroll bar counts tenths of a second and the timer milliseconds: a setting of 10 is 1000
  // ms, so the label "0.1" goes with 100 and "10" with 10000.
  for (const auto& c : cases) {
    Settings([&](Form3& d) {
      d.HScroll1.SetFocus();
      QTest::keyClick(d.HScroll1.widget(), c.key);
      EXPECT_EQ(d.Label1.Caption(), c.label);
      d.Command2_Click();
    });
    EXPECT_EQ(form->Timer1.Interval(), c.interval);
  }
}

TEST_F(DialogMenusTest, AChangedCaptionShowsOnTheMainWindowAtOnceAfterOk) {
  Settings([](Form3& d) {
    d.Text2[2].SetText("写真");
    QTest::mouseClick(d.Command2.widget(), Qt::LeftButton);
  });
  EXPECT_EQ(form->Command1[2].Caption(), "写真");
  // The neighbour keeps its caption, so only the edited index was copied.
  EXPECT_EQ(form->Command1[3].Caption(), "3");
  // OK also writes the file, under the button's index as key. A missing key becomes an empty
  // string and fails the comparison.
  EXPECT_EQ(profiles.ReadValue("Cap", "2", "Quorvin.INI").value_or(""), "写真");
}

// Cancel re-applies nothing; any other way out copies nothing but lets the
// main window re-apply the unchanged settings and re-read its lists.
TEST_F(DialogMenusTest, CancelChangesNothingAndAnotherWayOutCopiesNothing) {
  // Row 1 is the marker: it survives only as long as the lists are not re-read.
  form->File1.SetListIndex(1);
  Settings([](Form3& d) {
    d.Text2[0].SetText("x");
    d.Command3_Click();
  });
  EXPECT_EQ(settings->DialogCancelled, 1);
  EXPECT_EQ(form->Command1[0].Caption(), "0");
  EXPECT_EQ(form->File1.ListIndex(), 1) << "no RefreshLists after Cancel";
  EXPECT_FALSE(QFile::exists(map.windowsDir() + "/Quorvin.INI"));

  Settings([](Form3& d) {
    d.Text2[0].SetText("x");
    d.HScroll1.SetValue(50);
    d.Form.widget()->close();  // as a window manager's close would
  });
  // The 1 left by the Cancel above must not carry over to this opening.
  EXPECT_EQ(settings->DialogCancelled, 0);
  EXPECT_EQ(settings->ShortcutCaption[0], "0");
  // The dialog's 50 would have meant 5000 ms; the setting stays at 10 and the timer at 1000.
  EXPECT_EQ(settings->AutoInterval, 10);
  EXPECT_EQ(form->Timer1.Interval(), 1000);
  EXPECT_EQ(form->File1.ListIndex(), 0) << "the lists were re-read";
  EXPECT_FALSE(QFile::exists(map.windowsDir() + "/Quorvin.INI"));
}

TEST_F(DialogMenusTest, ANewFilterPatternAppliesOnlyWhenTheFilterIsSwitchedOffAndOn) {
  ASSERT_EQ(Files(), QStringList({"a.txt", "b.bmp"}));
  Settings([](Form3& d) {
    d.Text1.SetText("*.xyz");
    d.Command2_Click();
  });
  // OK has stored the new pattern, but the list still shows the result of the old one.
  EXPECT_EQ(Files(), QStringList({"a.txt", "b.bmp"}));
  // The first click switches the filter off and lists all three files; the second switches it on
  // again, now with "*.xyz".
  form->Nonfil_idm_Click();
  EXPECT_EQ(Files(), QStringList({"a.txt", "b.bmp", "c.xyz"}));
  form->Nonfil_idm_Click();
  EXPECT_EQ(Files(), QStringList({"c.xyz"}));
}

TEST_F(DialogMenusTest, TheDialogIsLoadedAfreshEachTime) {
  // A QPointer turns null when its widget is destroyed, so it can be tested after the dialog has
  // gone.
  QPointer<QWidget> first;
  Settings([&](Form3& d) {
    first = d.Form.widget();
    d.Text1.SetText("*.typed");
    d.Command1_Click(5);
    d.Command3_Click();
  });
  EXPECT_TRUE(first.isNull()) << "destroyed when unloaded";
  // Changed while no dialog exists: the next one can show this value only by reading the settings
  // when it loads, not by keeping "*.typed".
  settings->FilterPattern = "*.abc";
  Settings([](Form3& d) {
    EXPECT_EQ(d.Text1.Text(), "*.abc");
    EXPECT_EQ(d.ShortcutCopy[5], "c:\\quorvin");
  });
}

// The exit unloads the dialog: the settings are saved once, and nothing of
// the menu handler runs on after the end.
TEST_F(DialogMenusTest, TheExitUnloadsTheDialog) {
  form->File1.SetListIndex(1);
  Settings([&](Form3& d) {
    d.Text2[0].SetText("x");
    // Called from inside the modal loop, so the program ends while the menu handler that opened
    // the dialog is still waiting for it.
    form->End_idm_Click();
    EXPECT_TRUE(d.Form.IsClosed());
  });
  EXPECT_TRUE(form->Form.IsEnded());
  EXPECT_EQ(profiles.ReadValue("Cap", "0", "Quorvin.INI").value_or(""), "0") << "the dialog copied nothing";
  EXPECT_EQ(form->File1.ListIndex(), 1) << "no RefreshLists after the end";
}

// The About box: a fresh box each time, at the same place on the screen,
// with the program icon, closed with OK; it cannot be sized.
TEST_F(DialogMenusTest, AboutOpensAFreshFixedBoxAtTheSamePlaceEachTime) {
  std::vector<QRect> frames;
  std::vector<QPointer<QWidget>> boxes;
  for (int i = 0; i < 2; ++i) {
    WhenModalShown([&](QWidget* box) {
      if (i == 1) {
        EXPECT_TRUE(boxes[0].isNull()) << "the first box is gone before the second shows";
      }
      boxes.emplace_back(box);
      frames.push_back(box->frameGeometry());
      EXPECT_EQ(box->windowTitle(), "About");
      EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "not resizable";
      for (const Qt::WindowType button :
           {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(box->windowFlags() & button);
      QStringList texts;
      for (const QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
      EXPECT_TRUE(texts.contains("Quorvin!! Ver0.90")) << texts.join('|').toStdString();
      // The icon at Picture1's place: 240 twips into the panel, 120 into the box.
      const QImage shot = box->grab(QRect(24, 24, 32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
      // Both images get the same pixel format, so that pixel values can be compared directly.
      const QImage icon = platform::ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
      int same = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) same += shot.pixel(x, y) == icon.pixel(x, y) ? 1 : 0;
      // 32 * 32 * 9 / 10 is 921 in whole numbers, so at least 922 of the 1024 pixels must match.
      EXPECT_GT(same, 32 * 32 * 9 / 10) << "the program icon";
      QPushButton* ok = box->findChild<QPushButton*>();
      ASSERT_TRUE(ok);
      EXPECT_EQ(ok->text(), "OK");
      // Asks the box for its own focus widget, which does not depend on the box being the active
      // window.
      EXPECT_EQ(box->focusWidget(), ok) << "OK has the focus in the box";
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    form->About_idm.action()->trigger();
  }
  // Shows that both steps ran, and guards the indexing below.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_EQ(frames[0].topLeft(), QPoint(80, 150));
  EXPECT_EQ(frames[0].size(), QSize(281, 184));
  EXPECT_TRUE(boxes[1].isNull()) << "each box is destroyed when closed";
}

}  // namespace
