/*
 * Exercises the small controls against real Qt widgets: properties are set through the platform
 * classes, and the result is read from the widget, or input goes to the widget and the signal is
 * counted. Positions and sizes are in twips on the control's side and in pixels on Qt's, 15 twips
 * to a pixel. Each test builds its own widgets and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "platform/controls/command_button.h"
#include "platform/controls/control_array.h"
#include "platform/controls/label.h"
#include "platform/controls/menu_item.h"
#include "platform/controls/panel_3d.h"
#include "platform/controls/timer.h"

namespace {

using namespace platform;

TEST(CommandButton, ArrayElementsReachOneHandlerWithTheirIndex) {
  QWidget container;
  ControlArray<CommandButton> buttons;
  for (int i = 0; i < 3; ++i) buttons.Add(std::make_unique<CommandButton>(&container, i));
  std::vector<int> clicked;
  buttons.ForEach([&](CommandButton& b) {
    // The index is copied into the lambda when the handler is connected, so one handler body can
    // tell the elements apart.
    QObject::connect(&b, &CommandButton::Click, [&clicked, i = b.Index()] { clicked.push_back(i); });
  });
  container.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));

  // 375 by 270 twips are 25 by 18 pixels, which gives the mouse click an area to land in.
  buttons[2].Move(0, 0, 375, 270);
  buttons[2].SetCaption(QStringLiteral("S"));
  QTest::mouseClick(buttons[2].widget(), Qt::LeftButton);
  buttons[0].SetFocus();
  QTest::keyClick(buttons[0].widget(), Qt::Key_Space);
  QTest::keyClick(buttons[0].widget(), Qt::Key_Return);  // Enter clicks the focused button too
  QTest::keyClick(buttons[0].widget(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(buttons[0].widget(), Qt::Key_Return, Qt::ControlModifier);
  // One mouse click on button 2, then Space, Return and the keypad's Enter on button 0. Return
  // with Ctrl held adds nothing.
  EXPECT_EQ(clicked, (std::vector<int>{2, 0, 0, 0}));
  EXPECT_EQ(buttons[2].Caption(), QStringLiteral("S"));
  EXPECT_EQ(buttons.Count(), 3);
  EXPECT_THROW(buttons[3], std::out_of_range);

  buttons[1].SetEnabled(false);
  QTest::mouseClick(buttons[1].widget(), Qt::LeftButton);
  EXPECT_EQ(clicked.size(), 4u) << "a disabled button does not click";
}

// Twips between pixels, and a negative size, read back as set until the
// widget is placed otherwise; then its pixels count.
TEST(Control, GeometrySetFromCodeReadsBackUntilTheWidgetIsPlacedOtherwise) {
  QWidget container;
  CommandButton button(&container);
  auto rect = [&] { return std::vector<int>{button.Left(), button.Top(), button.Width(), button.Height()}; };
  button.Move(100, 200, 382, -30);
  // Rounded to the nearest pixel: 100 / 15 = 6.67 gives 7, 200 / 15 = 13.33 gives 13 and 382 / 15
  // = 25.47 gives 25. The negative height shows as 0 but is remembered as -30.
  EXPECT_EQ(button.widget()->geometry(), QRect(7, 13, 25, 0));
  EXPECT_EQ(rect(), (std::vector<int>{100, 200, 382, -30}));
  button.SetLeft(50);
  // Setting one side must not replace the others by their rounded pixels: a width worked out again
  // from the widget would read 25 * 15 = 375 instead of 382.
  EXPECT_EQ(rect(), (std::vector<int>{50, 200, 382, -30}));

  // Placed past the control, so the remembered twips no longer hold and the pixels count: 10 * 15
  // = 150, 20 * 15 = 300, 30 * 15 = 450 and 40 * 15 = 600.
  button.widget()->setGeometry(10, 20, 30, 40);
  EXPECT_EQ(rect(), (std::vector<int>{150, 300, 450, 600}));
  button.SetWidth(100);
  EXPECT_EQ(rect(), (std::vector<int>{150, 300, 100, 600}));
  EXPECT_EQ(button.widget()->geometry(), QRect(10, 20, 7, 40));
}

TEST(MenuItem, TreeWithSeparatorsCheckMarkAndEnabledMenu) {
  // The parents are declared before their children, so the children are destroyed first.
  QMenuBar bar;
  MenuItem top(&bar);
  MenuItem item(&top);
  MenuItem separator(&top);
  top.SetCaption(QStringLiteral("他"));
  item.SetCaption(QStringLiteral("ﾌｲﾙﾀなし"));
  // The caption "-" alone turns an entry into a separator, and it still reads back as "-".
  separator.SetCaption(QStringLiteral("-"));
  ASSERT_EQ(top.menu()->actions().size(), 2);
  EXPECT_EQ(bar.actions()[0]->text(), QStringLiteral("他"));
  EXPECT_EQ(top.menu()->actions()[0]->text(), QStringLiteral("ﾌｲﾙﾀなし"));
  EXPECT_TRUE(top.menu()->actions()[1]->isSeparator());
  EXPECT_EQ(separator.Caption(), QStringLiteral("-"));

  int clicks = 0;
  bool checkedInHandler = false;
  QObject::connect(&item, &MenuItem::Click, [&] {
    ++clicks;
    // Read inside the handler because Qt toggles a checkable action before it emits the signal.
    // The mark must already be back in place when Click is raised, not just afterwards.
    checkedInHandler = item.Checked();
  });
  item.SetChecked(true);
  EXPECT_TRUE(item.action()->isChecked());
  item.action()->trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(checkedInHandler) << "choosing an item does not toggle its mark";
  EXPECT_TRUE(item.action()->isChecked());
  item.SetChecked(false);
  EXPECT_FALSE(item.action()->isChecked());
  EXPECT_EQ(clicks, 1) << "setting the mark from code raises nothing";

  top.SetEnabled(false);
  EXPECT_FALSE(top.menu()->menuAction()->isEnabled());
  EXPECT_FALSE(top.Enabled());
  // An entry inside a menu cannot be a parent itself: a third level is refused with
  // std::logic_error.
  EXPECT_THROW(MenuItem{&item}, std::logic_error);
}

TEST(Timer, TicksWhileEnabledWithAPositiveInterval) {
  Timer timer;
  QSignalSpy ticks(&timer, &Timer::Tick);
  // A plain QTimer with interval 0 fires on every turn of the event loop, so the control has to
  // treat 0 as "does not run" although it is enabled.
  timer.SetInterval(0);
  timer.SetEnabled(true);
  Timer probe;  // ticks soon; the timer of interval 0 must not have by then
  QSignalSpy probeTicks(&probe, &Timer::Tick);
  probe.SetInterval(30);
  probe.SetEnabled(true);
  // The probe serves as the clock: its ticks prove that the event loop ran and time passed, which
  // makes a count of 0 on the other timer mean something. Its count keeps growing, so the later
  // waits ask for 4 and 6.
  QTRY_VERIFY(probeTicks.count() >= 2);
  EXPECT_EQ(ticks.count(), 0);

  timer.SetInterval(10);
  QTRY_VERIFY(ticks.count() >= 2);
  timer.SetEnabled(false);
  // Taken after the timer is switched off. At an interval of 10 it would otherwise gain ticks
  // while the probe, at 30, moves on.
  const int stopped = ticks.count();
  QTRY_VERIFY(probeTicks.count() >= 4);
  EXPECT_EQ(ticks.count(), stopped);
  timer.SetInterval(-5);
  timer.SetEnabled(true);
  QTRY_VERIFY(probeTicks.count() >= 6);
  EXPECT_EQ(ticks.count(), stopped) << "a negative interval never ticks";
}

TEST(Label, AutoSizeFollowsTheTextAtFractionalAdvances) {
  QWidget container;
  Label label(&container);
  QFont font(QStringLiteral("IPAMincho"));
  font.setPointSizeF(9.75);
  label.SetFont(font);
  label.SetAutoSize(true);
  const QString ruler = QStringLiteral("....+....1").repeated(8);
  label.SetCaption(ruler);
  const QFontMetricsF metrics(font);
  // The width is rounded up to whole pixels before it becomes twips, so the last character is not
  // cut off: an advance of 400.2 pixels would give 401 * 15 = 6015.
  EXPECT_EQ(label.Width(), 15 * static_cast<int>(std::ceil(metrics.horizontalAdvance(ruler))));
  EXPECT_EQ(label.Height(), 15 * static_cast<int>(std::ceil(metrics.height())));

  font.setPointSizeF(19.5);
  // Only the font changes here, so the label must measure its text again without a new caption.
  label.SetFont(font);
  EXPECT_EQ(label.Width(), 15 * static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(ruler))));
  label.SetAutoSize(false);
  label.SetCaption(QStringLiteral("x"));
  EXPECT_GT(label.Width(), 15 * 100) << "without AutoSize the size stays";
}

// The 3-D panel draws its bevels in its light grey: a raised one light at the
// top left and dark at the bottom right, an inset one the other way round.
TEST(Panel3D, BevelsAroundALightGreyFace) {
  QWidget container;
  Panel3D panel(&container);
  panel.Move(0, 0, 600, 450);  // 40 x 30 pixels
  EXPECT_EQ(panel.BevelOuter(), Panel3D::kRaised);
  EXPECT_EQ(panel.BevelInner(), Panel3D::kNone);
  EXPECT_EQ(panel.BevelWidth(), 1);
  // Renders the panel anew for each pixel asked for, so a property set just before is already in
  // the picture. The panel need not be shown for that.
  auto pixel = [&](int x, int y) { return panel.widget()->grab().toImage().pixelColor(x, y); };
  const QColor grey(192, 192, 192), light(255, 255, 255), dark(128, 128, 128);
  EXPECT_EQ(pixel(0, 0), light);
  // The last pixel of a 40 by 30 panel, which belongs to the bottom right edge.
  EXPECT_EQ(pixel(39, 29), dark);
  EXPECT_EQ(pixel(20, 15), grey);

  panel.SetBevelOuter(Panel3D::kInset);
  panel.SetBevelInner(Panel3D::kRaised);
  panel.SetBevelWidth(2);
  // With a width of 2 the outer bevel covers pixels 0 and 1 at the top left, and 38 and 39 across
  // by 28 and 29 down at the bottom right. Pixel (2, 2) is therefore the first one inside it.
  EXPECT_EQ(pixel(1, 1), dark);
  EXPECT_EQ(pixel(38, 28), light);
  EXPECT_EQ(pixel(2, 2), grey) << "the gap between the bevels";
  EXPECT_EQ(pixel(4, 4), light) << "the inner bevel, raised";
  EXPECT_EQ(pixel(20, 15), grey);
  panel.SetBevelOuter(7);
  EXPECT_EQ(panel.BevelOuter(), Panel3D::kRaised) << "kept within the three kinds";
}

}  // namespace
