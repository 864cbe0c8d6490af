#include "platform/controls/first_exposure.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/base/responsive_wait.h"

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

// A press and a release as the window system brings them, through the window.
void Click(QWidget* widget) {
  static int time = 1000;
  QWidget* window = widget->window();
  const QPointF pos = widget->mapTo(window, QPointF(5, 5));
  const QPointF global = window->mapToGlobal(pos);
  qt_handleMouseEvent(window->windowHandle(), pos, global, Qt::LeftButton, Qt::LeftButton,
                      QEvent::MouseButtonPress, {}, time += 1000);
  qt_handleMouseEvent(window->windowHandle(), pos, global, Qt::NoButton, Qt::LeftButton,
                      QEvent::MouseButtonRelease, {}, time += 1000);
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
  Click(child);
  Click(child);
  EXPECT_EQ(child->presses, 0) << "input before the work waits";
  window.show();
  QTRY_COMPARE(child->presses, 2);
  EXPECT_EQ(ranAtPress, std::vector<int>({1, 1})) << "handled after the work";
  EXPECT_TRUE(exposedBefore);
  EXPECT_GE(paintsBefore, 1);
  QTRY_VERIFY(!platform::EventsHeldBack());  // the last release is handled too
  Click(child);
  EXPECT_EQ(child->presses, 3) << "input after the work, at once";
  QTest::qWait(20);
  EXPECT_EQ(ran, 1) << "once";
}

// A window that never shows still gets its work done; a click on another
// window meanwhile waits for it too, as all input waits while a turn is kept.
TEST(FirstExposure, AWindowNeverShownWorksAnywayAndInputMeanwhileComesAfter) {
  Counting window, other;
  other.resize(50, 50);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  int ran = 0;
  std::vector<int> ranAtPress;
  other.onPress = [&] { ranAtPress.push_back(ran); };
  FirstExposure::Arrange(&window, [&] { ++ran; });
  Click(&other);
  EXPECT_EQ(other.presses, 0);
  QTRY_COMPARE_WITH_TIMEOUT(other.presses, 1, FirstExposure::kFallbackMs * 3);
  EXPECT_EQ(ranAtPress, std::vector<int>({1}));
}

// A key pressed before the window is filled that is a menu item's shortcut
// triggers the item after the work, as it would have then.
TEST(FirstExposure, AMenuShortcutPressedBeforeTheWorkActsAfterIt) {
  QWidget window;
  window.resize(200, 100);
  auto* bar = new QMenuBar(&window);
  bar->setNativeMenuBar(false);
  QMenu* menu = bar->addMenu(QStringLiteral("&File"));
  QAction* open = menu->addAction(QStringLiteral("&Open"));
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  QStringList order;
  QObject::connect(open, &QAction::triggered, [&] { order << QStringLiteral("open"); });
  FirstExposure::Arrange(&window, [&] { order << QStringLiteral("work"); });
  window.show();
  QTest::keyClick(window.windowHandle(), Qt::Key_O, Qt::ControlModifier);
  QTRY_COMPARE(order.size(), 2);
  EXPECT_EQ(order, QStringList({"work", "open"}));
}

}  // namespace
