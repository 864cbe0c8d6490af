#include "platform/controls/first_exposure.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::FirstExposure;

// A widget that counts the presses and paints it gets.
class Counting : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0, paints = 0;
  std::function<void()> onPress = [] {};

 protected:
  void mousePressEvent(QMouseEvent*) override {
    ++presses;
    onPress();
  }
  void paintEvent(QPaintEvent*) override { ++paints; }
};

void Press(QWidget* widget) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

// The work comes after the window has drawn itself; a press that comes before
// the work is handled after it, one after it at once.
TEST(FirstExposure, WorksOnceTheWindowHasDrawnItselfAndHoldsInputBackUntilThen) {
  Counting window;
  window.resize(200, 100);
  auto* child = new Counting(&window);
  child->setGeometry(10, 10, 50, 50);
  int ran = 0, paintsBefore = -1;
  bool exposedBefore = false;
  FirstExposure::Arrange(&window, [&] {
    ++ran;
    paintsBefore = window.paints;
    exposedBefore = window.windowHandle()->isExposed();
  });
  std::vector<int> ranAtPress;
  child->onPress = [&] { ranAtPress.push_back(ran); };
  Press(child);
  Press(child);
  EXPECT_EQ(child->presses, 0) << "input before the work waits";
  window.show();
  QTRY_COMPARE(child->presses, 2);
  EXPECT_EQ(ranAtPress, std::vector<int>({1, 1})) << "handled after the work";
  EXPECT_TRUE(exposedBefore);
  EXPECT_GE(paintsBefore, 1);
  Press(child);
  EXPECT_EQ(child->presses, 3) << "input after the work, at once";
  QTest::qWait(20);
  EXPECT_EQ(ran, 1) << "once";
}

// Input to other windows is not held back, and a window that never shows
// still gets its work done.
TEST(FirstExposure, OtherWindowsTakeInputAndAWindowNeverShownWorksAnyway) {
  Counting window, other;
  int ran = 0;
  FirstExposure::Arrange(&window, [&] { ++ran; });
  Press(&other);
  EXPECT_EQ(other.presses, 1);
  EXPECT_EQ(ran, 0);
  QTRY_COMPARE_WITH_TIMEOUT(ran, 1, FirstExposure::kFallbackMs * 3);
}

}  // namespace
