/*
 * Opens the settings dialog through the fixture and holds the built form against its design. One
 * test reads parent, place and size of a sample of controls from a table, then the captions and
 * the scroll bar's range; the other shows the window and walks the focus through it with Tab. Both
 * depend on Open(), which starts the program first if it is not running yet.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "setting_fixture.h"

namespace {

using testing_support::SettingDialogTest;

// Every control of the form in its container, at its design place.
TEST_F(SettingDialogTest, EveryControlSitsInItsContainerAtItsPlace) {
  Form3& d = Open();
  struct Row {
    const char* name;
    const platform::Control& control;
    QWidget* container;
    int left, top, width, height;
  };
  // The ten shortcuts stand in two rows of five, 960 apart, and a few of them stand for the rest:
  // Command1(0) is at 240 and Command1(4) at 240 + 4 * 960 = 4080. Text2(8) is the fourth in the
  // second row, so 240 + 3 * 960 = 3120.
  const Row rows[] = {
      {"Panel3D1", d.Panel3D1, d.Form.client(), 120, 120, 5295, 6015},
      {"Frame3D1", d.Frame3D1, d.Panel3D1.container(), 120, 120, 5055, 975},
      {"Text1", d.Text1, d.Frame3D1.container(), 480, 360, 4215, 405},
      {"Frame3D5", d.Frame3D5, d.Panel3D1.container(), 0, 1080, 1815, 855},
      {"Check3D3", d.Check3D3, d.Frame3D5.container(), 120, 360, 1455, 390},
      {"Frame3D4", d.Frame3D4, d.Panel3D1.container(), 2040, 1080, 3135, 855},
      {"Label3", d.Label3, d.Frame3D4.container(), 480, 360, 1215, 375},
      {"Command4", d.Command4, d.Frame3D4.container(), 1800, 360, 975, 375},
      {"Frame3D2", d.Frame3D2, d.Panel3D1.container(), 120, 1920, 5055, 1335},
      {"Label1", d.Label1, d.Frame3D2.container(), 360, 480, 855, 255},
      {"Label2", d.Label2, d.Frame3D2.container(), 1320, 480, 495, 255},
      {"HScroll1", d.HScroll1, d.Frame3D2.container(), 1800, 480, 2655, 270},
      {"Check3D1", d.Check3D1, d.Frame3D2.container(), 600, 960, 1815, 270},
      {"Check3D2", d.Check3D2, d.Frame3D2.container(), 2640, 960, 2055, 270},
      {"Frame3D3", d.Frame3D3, d.Panel3D1.container(), 120, 3360, 5055, 2055},
      {"Command1(0)", d.Command1[0], d.Frame3D3.container(), 240, 360, 735, 270},
      {"Command1(4)", d.Command1[4], d.Frame3D3.container(), 4080, 360, 735, 270},
      {"Text2(1)", d.Text2[1], d.Frame3D3.container(), 1200, 720, 735, 405},
      {"Command1(5)", d.Command1[5], d.Frame3D3.container(), 240, 1200, 735, 270},
      {"Text2(8)", d.Text2[8], d.Frame3D3.container(), 3120, 1560, 735, 405},
      {"Command2", d.Command2, d.Panel3D1.container(), 120, 5520, 1935, 375},
      {"Command3", d.Command3, d.Panel3D1.container(), 2880, 5520, 2175, 375},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Left and Top count from the container, so the numbers alone would not notice a control
    // placed in the wrong frame.
    EXPECT_EQ(r.control.widget()->parentWidget(), r.container);
    EXPECT_EQ(r.control.Left(), r.left);
    EXPECT_EQ(r.control.Top(), r.top);
    EXPECT_EQ(r.control.Width(), r.width);
    EXPECT_EQ(r.control.Height(), r.height);
  }
  EXPECT_EQ(d.Form.Caption(), "設定");
  EXPECT_EQ((std::vector<int>{d.Form.Left(), d.Form.Top(), d.Form.Width(), d.Form.Height()}),
            (std::vector<int>{2385, 2100, 5505, 6240}));
  EXPECT_EQ(d.Form.widget()->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_FALSE(d.Form.widget()->windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(d.Frame3D1.Caption(), "ﾌｲﾙﾀ(BMP/DIB/WMF/ICO/WAV/MID/AVI等)");
  EXPECT_EQ(d.Frame3D5.Caption(), "起動時");
  EXPECT_EQ(d.Frame3D4.Caption(), "ﾃｷｽﾄｴﾃﾞｨﾀ");
  EXPECT_EQ(d.Frame3D2.Caption(), "自動");
  EXPECT_EQ(d.Frame3D3.Caption(), "現ﾃﾞｨﾚｸﾄﾘのｼｮｰﾄｶｯﾄ登録");
  EXPECT_EQ(d.Check3D3.Caption(), "全部(*.*)");
  EXPECT_EQ(d.Check3D1.Caption(), "MCI時間優先");
  EXPECT_EQ(d.Check3D2.Caption(), "自動画像ｻｲｽﾞ");
  EXPECT_EQ(d.Command4.Caption(), "参照");
  EXPECT_EQ(d.Label2.Caption(), "Sec");
  EXPECT_EQ(d.Command2.Caption(), "OK");
  EXPECT_EQ(d.Command3.Caption(), "ｷｬﾝｾﾙ");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.Command1[i].Caption(), QString::number(i));
  // The bar counts tenths of a second: 1 to 100 is 0.1 to 10 seconds.
  EXPECT_EQ(d.HScroll1.Min(), 1);
  EXPECT_EQ(d.HScroll1.Max(), 100);
}

// Tab from OK goes through the controls that take the focus in the form's order.
TEST_F(SettingDialogTest, TabMovesTheFocusInTheFormsOrder) {
  Form3& d = Open();
  d.Form.Show();
  // Focus only moves in a window that is exposed and active, so both are settled before the first
  // key.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Form.widget()));
  QApplication::setActiveWindow(d.Form.widget());
  // 28 different stops; OK stands at both ends, so the last step also proves that the order closes
  // into a ring.
  const std::vector<const platform::Control*> order = {
      &d.Command2,    &d.Command3,    &d.Text1,       &d.Command1[0], &d.Command1[1], &d.Command1[2],
      &d.Command1[3], &d.Command1[4], &d.HScroll1,    &d.Check3D1,    &d.Command4,    &d.Check3D3,
      &d.Text2[0],    &d.Text2[1],    &d.Text2[2],    &d.Text2[3],    &d.Text2[4],    &d.Command1[5],
      &d.Text2[5],    &d.Command1[6], &d.Command1[7], &d.Command1[8], &d.Command1[9], &d.Text2[6],
      &d.Text2[7],    &d.Text2[8],    &d.Text2[9],    &d.Check3D2,    &d.Command2};
  d.Command2.SetFocus();
  for (size_t i = 0; i < order.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // A control may hand the focus to a widget inside it, so a descendant of its widget counts as
    // the control.
    EXPECT_TRUE(focus == order[i]->widget() || order[i]->widget()->isAncestorOf(focus)) << "step " << i;
    // The key goes to the widget that really has the focus, as a keyboard would send it, not to
    // the one expected.
    QTest::keyClick(focus, Qt::Key_Tab);
  }
}

}  // namespace
