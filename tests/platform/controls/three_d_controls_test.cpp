/*
 * Checks the panel, frame, check box and scroll bar through their own setters and through the Qt
 * widgets beneath them. The panel and frame tests place a control inside a container and map its
 * corner back to the window, with 15 twips to a pixel. The check box and scroll bar tests record
 * the value at every signal, then mix calls from code with simulated mouse and keyboard input, so
 * the recorded list shows both the order and the number of signals.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "platform/controls/check_3d.h"
#include "platform/controls/command_button.h"
#include "platform/controls/frame_3d.h"
#include "platform/controls/h_scroll_bar.h"
#include "platform/controls/panel_3d.h"
#include "platform/core/base/error.h"

namespace {

using namespace platform;

// The panel is light grey, with white on its top and left edge and dark grey
// on its bottom and right edge; raised or inset swaps them. Its controls sit
// relative to its corner.
TEST(Panel3D, LightGreyWithItsBevelAndItsControlsRelativeToIt) {
  QWidget window;
  window.resize(200, 100);
  Panel3D panel(&window);
  panel.Move(150, 150, 1500, 900);  // 10, 10, 100 × 60 px
  CommandButton inside(panel.container());
  inside.Move(300, 300, 375, 270);
  // The panel's corner is at 150 / 15 = 10 pixels and the button's at 300 / 15 = 20 within it,
  // which makes 30 in the window.
  EXPECT_EQ(inside.widget()->mapTo(&window, QPoint(0, 0)), QPoint(30, 30));

  // Grabs the panel anew on each call, so a changed bevel is seen. At 100 × 60 pixels the last
  // column is 99 and the last row 59.
  auto pixel = [&](int x, int y) { return panel.widget()->grab().toImage().pixelColor(x, y); };
  EXPECT_EQ(pixel(50, 5), QColor(192, 192, 192));
  EXPECT_EQ(pixel(50, 0), QColor(255, 255, 255));
  EXPECT_EQ(pixel(0, 30), QColor(255, 255, 255));
  EXPECT_EQ(pixel(50, 59), QColor(128, 128, 128));
  EXPECT_EQ(pixel(99, 30), QColor(128, 128, 128));

  panel.SetBevelOuter(Panel3D::kInset);
  EXPECT_EQ(pixel(50, 0), QColor(128, 128, 128));
  EXPECT_EQ(pixel(99, 30), QColor(255, 255, 255));
  panel.SetBevelOuter(Panel3D::kNone);
  EXPECT_EQ(pixel(50, 0), QColor(192, 192, 192));
}

TEST(Frame3D, ShowsItsCaptionAndHoldsItsControls) {
  QWidget window;
  Frame3D frame(&window);
  frame.Move(120, 1080, 1815, 855);
  frame.SetCaption(QStringLiteral("起動時"));
  Check3D box(frame.container());
  box.Move(120, 360, 1455, 390);
  EXPECT_EQ(frame.Caption(), QStringLiteral("起動時"));
  EXPECT_EQ(static_cast<QGroupBox*>(frame.widget())->title(), QStringLiteral("起動時"));
  // Across, 120 / 15 + 120 / 15 = 8 + 8 = 16; down, 1080 / 15 + 360 / 15 = 72 + 24 = 96. The
  // caption must not push the container's origin down.
  EXPECT_EQ(box.widget()->mapTo(&window, QPoint(0, 0)), QPoint(16, 96));
}

// Click follows every change of Value, from code before the setter returns,
// and from the user; the same value raises nothing.
TEST(Check3D, ClickOnEveryChangeOfValueByCodeOrUser) {
  QWidget window;
  Check3D box(&window);
  box.Move(0, 0, 1815, 270);
  box.SetCaption(QStringLiteral("MCI時間優先"));
  std::vector<bool> seen;
  // Reads Value inside the handler, so the list also proves that the new value is in place before
  // Click is raised.
  QObject::connect(&box, &Check3D::Click, [&] { seen.push_back(box.Value()); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  EXPECT_FALSE(box.Value());
  box.SetValue(true);
  EXPECT_EQ(seen, (std::vector<bool>{true})) << "raised before SetValue returned";
  box.SetValue(true);
  EXPECT_EQ(seen.size(), 1u) << "the same value raises nothing";
  QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(8, box.widget()->height() / 2));
  box.SetFocus();
  QTest::keyClick(box.widget(), Qt::Key_Space);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(box.Caption(), QStringLiteral("MCI時間優先"));
}

TEST(HScrollBar, ChangeOnEveryChangeOfValueAndNoValueOutsideItsRange) {
  QWidget window;
  HScrollBar bar(&window);
  bar.Move(0, 0, 2655, 270);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 32767);
  // The limits are set before the handler is connected, so the move from 0 to the new minimum 1 is
  // not in the recorded list.
  bar.SetMin(1);
  bar.SetMax(100);
  bar.SetSmallChange(1);
  bar.SetLargeChange(10);
  std::vector<int> seen;
  QObject::connect(&bar, &HScrollBar::Change, [&] { seen.push_back(bar.Value()); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  EXPECT_EQ(bar.Value(), 1) << "a new minimum above the value moves it there";
  bar.SetValue(50);
  bar.SetValue(50);
  EXPECT_EQ(seen, (std::vector<int>{50}));
  // Just below the minimum, just above the maximum, and negative. Each must throw and leave the
  // value at 50 without a signal.
  for (const int bad : {0, 101, -5}) {
    try {
      bar.SetValue(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidPropertyValue);
    }
  }
  EXPECT_EQ(bar.Value(), 50);

  bar.SetFocus();
  QTest::keyClick(bar.widget(), Qt::Key_Right);
  QTest::keyClick(bar.widget(), Qt::Key_Left);
  QTest::keyClick(bar.widget(), Qt::Key_Left);
  // The bar is 2655 / 15 = 177 pixels wide, so this hits x = 147, on the track between the slider
  // and the right arrow, and moves 49 to 59.
  QTest::mouseClick(bar.widget(), Qt::LeftButton, {}, QPoint(bar.widget()->width() - 30, 9));
  QTest::keyClick(bar.widget(), Qt::Key_End);
  EXPECT_EQ(seen, (std::vector<int>{50, 51, 50, 49, 59, 100})) << "arrows 1, the track 10, to the end";
  // The value stands at 100 after End, so the lower maximum has to pull it down to 60 and raise
  // Change for it.
  bar.SetMax(60);
  EXPECT_EQ(bar.Value(), 60);
  EXPECT_EQ(seen.back(), 60);
}

}  // namespace
