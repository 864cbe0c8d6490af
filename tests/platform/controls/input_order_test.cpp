#include "platform/controls/input_order.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include "platform/controls/user_event.h"
#include "platform/core/base/responsive_wait.h"
#include "support/gtest_qtry.h"

namespace {

// A window as the program's forms have them: a "list" whose press raises its
// event in turn and enables a button, the button, a text box and a shortcut.
// Input is brought in through the window as the window system brings it.
class InputOrderTest : public ::testing::Test {
 protected:
  struct List : QWidget {
    explicit List(QWidget* parent, std::function<void()> raise)
        : QWidget(parent), click(this, std::move(raise)) {
      setFixedSize(80, 40);
    }
    void mousePressEvent(QMouseEvent*) override { click.Post(); }
    platform::UserEvent click;
  };

  InputOrderTest() {
    auto* column = new QVBoxLayout(&window);
    list = new List(&window, [this] {
      order << QStringLiteral("list");
      button->setEnabled(true);
    });
    button = new QPushButton(QStringLiteral("B"), &window);
    button->setEnabled(false);
    edit = new QLineEdit(&window);
    column->addWidget(list);
    column->addWidget(button);
    column->addWidget(edit);
    QObject::connect(button, &QPushButton::clicked, [this] { order << QStringLiteral("button"); });
    auto* shortcut = new QAction(&window);
    shortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    window.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered,
                     [this] { order << QStringLiteral("shortcut ") + edit->text(); });
    platform::KeepInputInOrder();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
  }

  QWindow* WindowHandle() { return window.windowHandle(); }
  QPoint CentreOf(QWidget* w) { return w->mapTo(&window, w->rect().center()); }
  // A click as the window system delivers it, without a turn of the event loop.
  void RawClick(QWidget* w) {
    const QPointF pos = CentreOf(w);
    const QPointF global = window.mapToGlobal(pos);
    qt_handleMouseEvent(WindowHandle(), pos, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        {}, ++time);
    qt_handleMouseEvent(WindowHandle(), pos, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        {}, ++time);
    time += 1000;  // no double click
  }

  QWidget window;
  List* list;
  QPushButton* button;
  QLineEdit* edit;
  QStringList order;
  int time = 100000;
};

// The click on "Sw": the second click arrives before the event the
// first one raised; it must find the button that event enabled.
TEST_F(InputOrderTest, ClickAfterAClickIsHandledAgainstTheStateTheFirstOnesEventLeaves) {
  RawClick(list);
  RawClick(button);
  QTRY_COMPARE(order.size(), 2);
  EXPECT_EQ(order, QStringList({"list", "button"}));
}

// Mouse, keys and a shortcut that arrive while a wait runs: handled after it
// and after the event held back before them, in their order.
TEST_F(InputOrderTest, InputDuringAWaitComesAfterItAndTheHeldBackEventsInArrivalOrder) {
  QObject owner;
  platform::UserEvent earlier(&owner, [this] { order << QStringLiteral("earlier"); });
  earlier.Post();
  bool arrived = false;
  QTimer::singleShot(0, [&] {
    RawClick(list);
    QTest::keyClick(WindowHandle(), Qt::Key_A);
    QTest::keyClick(WindowHandle(), Qt::Key_K, Qt::ControlModifier);
    RawClick(button);
    arrived = true;
  });
  EXPECT_TRUE(platform::WaitResponsively([&] { return arrived; }, 5000));
  order << QStringLiteral("wait over");
  QTRY_COMPARE(order.size(), 5);
  EXPECT_EQ(order, QStringList({"wait over", "earlier", "list", "shortcut a", "button"}));
  EXPECT_EQ(edit->text(), "a") << "the key went to the text box once";
}

// Input during a wait is handed in again as the window system brought it: two
// quick clicks on the list make a double click in their turn, and a wheel
// turn over the text box after them reaches the text box, not the list.
TEST_F(InputOrderTest, QuickClicksDuringAWaitMakeADoubleClickAndAWheelTurnKeepsItsPlace) {
  struct Watch : QObject {
    QStringList* order;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonDblClick) *order << QStringLiteral("double click");
      if (event->type() == QEvent::Wheel) *order << QStringLiteral("wheel");
      return false;
    }
  } listWatch, editWatch;
  listWatch.order = editWatch.order = &order;
  list->installEventFilter(&listWatch);
  edit->installEventFilter(&editWatch);
  bool arrived = false;
  QTimer::singleShot(0, [&] {
    const QPointF pos = CentreOf(list);
    const QPointF global = window.mapToGlobal(pos);
    for (int i = 0; i < 2; ++i) {
      qt_handleMouseEvent(WindowHandle(), pos, global, Qt::LeftButton, Qt::LeftButton,
                          QEvent::MouseButtonPress, {}, ++time);
      qt_handleMouseEvent(WindowHandle(), pos, global, Qt::NoButton, Qt::LeftButton,
                          QEvent::MouseButtonRelease, {}, ++time);
    }
    time += 1000;
    QWheelEvent wheel(CentreOf(edit), window.mapToGlobal(QPointF(CentreOf(edit))), {}, QPoint(0, 120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);  // as the window system's, the way QtTest brings it
    qApp->notify(WindowHandle(), &wheel);
    arrived = true;
  });
  EXPECT_TRUE(platform::WaitResponsively([&] { return arrived; }, 5000));
  order << QStringLiteral("wait over");
  QTRY_VERIFY(order.contains("wheel"));
  EXPECT_EQ(order, QStringList({"wait over", "list", "double click", "list", "wheel"}));
}

// Input kept for a window that a modal dialog blocks by its turn is dropped;
// the dialog itself goes on answering.
TEST_F(InputOrderTest, KeptClickOnAWindowThatAModalDialogBlocksIsDroppedAndTheDialogAnswers) {
  button->setEnabled(true);
  QDialog dialog(&window);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject owner;
  int result = -1;
  platform::UserEvent opens(&owner, [&] {
    QTimer::singleShot(50, [&] {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&dialog, ok->rect().center()));
    });
    result = dialog.exec();
  });
  opens.Post();
  RawClick(button);  // queued behind the event that opens the dialog
  QTRY_COMPARE(result, int(QDialog::Accepted));
  QCoreApplication::processEvents();
  EXPECT_TRUE(order.isEmpty()) << order.join(' ').toStdString();
}

// A window marked to answer at once (a progress window's Cancel) is clicked
// while a wait runs; the main window's click, right before it, waits.
TEST_F(InputOrderTest, AWindowMarkedToAnswerAtOnceIsClickedDuringAWait) {
  button->setEnabled(true);
  QWidget progress;
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &progress);
  QObject::connect(cancel, &QPushButton::clicked, [this] { order << QStringLiteral("cancel"); });
  platform::DeliverInputAtOnce(&progress);
  progress.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
  QTimer::singleShot(0, [&] {
    RawClick(button);
    QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {},
                      cancel->mapTo(&progress, cancel->rect().center()));
  });
  EXPECT_TRUE(platform::WaitResponsively([&] { return order.contains("cancel"); }, 5000));
  order << QStringLiteral("wait over");
  QTRY_COMPARE(order.size(), 3);
  EXPECT_EQ(order, QStringList({"cancel", "wait over", "button"}));
}

}  // namespace
