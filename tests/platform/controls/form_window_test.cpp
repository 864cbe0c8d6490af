#include "platform/controls/form_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::FormWindow;

struct Rect {
  int left, top, width, height;
};

void SetRect(FormWindow& form, const Rect& r) {
  form.SetLeft(r.left);
  form.SetTop(r.top);
  form.SetWidth(r.width);
  form.SetHeight(r.height);
}

void ExpectRect(const FormWindow& form, const Rect& r) {
  EXPECT_EQ(form.Left(), r.left);
  EXPECT_EQ(form.Top(), r.top);
  EXPECT_EQ(form.Width(), r.width);
  EXPECT_EQ(form.Height(), r.height);
}

// A window with one menu, so that the client area lies below a menu bar.
struct Form : FormWindow {
  Form() {
    menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ"));
    SetDesignSize(4530, 3360);
  }
};

TEST(FormWindow, OuterFrameInTwipsBeforeAndAfterShowing) {
  Form form;
  SetRect(form, {990, 1230, 4890, 4110});
  ExpectRect(form, {990, 1230, 4890, 4110});
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  // The offscreen platform adds a frame once the window is shown: the outer
  // frame keeps the size that was set.
  EXPECT_EQ(form.widget()->frameGeometry(), QRect(66, 82, 326, 274));
  ExpectRect(form, {990, 1230, 4890, 4110});

  // A value that is not a whole pixel reads back as set until the user moves.
  form.SetWidth(4898);
  EXPECT_EQ(form.Width(), 4898);
  form.widget()->move(100, 120);
  EXPECT_EQ(form.Left(), 1500);
  EXPECT_EQ(form.Width(), 4905);
}

TEST(FormWindow, ScaleSizeIsTheClientAreaBelowTheMenuBar) {
  Form form;
  SetRect(form, {990, 1230, 4890, 4110});
  const int hiddenWidth = form.ScaleWidth(), hiddenHeight = form.ScaleHeight();
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  const QWidget* client = form.client();
  EXPECT_EQ(form.ScaleWidth(), client->width() * 15);
  EXPECT_EQ(form.ScaleHeight(), client->height() * 15);
  EXPECT_EQ(client->mapTo(form.widget(), QPoint(0, 0)).y(), form.menuBar()->height());
  // Hidden, it counts the same frame-less client area.
  EXPECT_GT(hiddenHeight, 0);
  EXPECT_EQ(hiddenWidth, 4890);
  EXPECT_EQ(hiddenHeight, 4110 - form.menuBar()->height() * 15);
}

TEST(FormWindow, ResizeIsRaisedBeforeTheSetterReturnsAndOnlyForAChange) {
  Form form;
  SetRect(form, {990, 1230, 4890, 4110});
  std::vector<int> seen;  // the width a handler reads, each time Resize is raised
  QObject::connect(&form, &FormWindow::Resize, [&] { seen.push_back(form.Width()); });

  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  ASSERT_FALSE(seen.empty()) << "showing raises the first resize";
  seen.clear();

  form.SetWidth(6000);
  EXPECT_EQ(seen, std::vector<int>{6000});
  form.SetWidth(6000);
  form.SetLeft(30);
  form.SetTop(45);
  EXPECT_EQ(seen.size(), 1u) << "no change of size, no resize";
  form.SetHeight(3000);
  EXPECT_EQ(seen.size(), 2u);

  seen.clear();
  form.widget()->resize(200, 150);  // as the user does
  EXPECT_EQ(seen, std::vector<int>{form.widget()->frameGeometry().width() * 15});
}

TEST(FormWindow, HandlersMayNestAndSetTheRectangleAgain) {
  Form form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  int depth = 0, maxDepth = 0;
  QObject::connect(&form, &FormWindow::Resize, [&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (depth == 1) SetRect(form, {990, 1230, 7995, 5790});
    --depth;
  });
  form.SetWidth(7995);
  EXPECT_EQ(maxDepth, 2);
  ExpectRect(form, {990, 1230, 7995, 5790});
}

TEST(FormWindow, WindowStateFollowsMinimizeAndMaximize) {
  Form form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  QSignalSpy resized(&form, &FormWindow::Resize);
  EXPECT_EQ(form.WindowState(), FormWindow::kNormal);
  form.widget()->showMaximized();
  QTRY_COMPARE(form.WindowState(), FormWindow::kMaximized);
  form.widget()->showMinimized();
  QTRY_COMPARE(form.WindowState(), FormWindow::kMinimized);
  form.widget()->showNormal();
  QTRY_COMPARE(form.WindowState(), FormWindow::kNormal);
  EXPECT_GE(resized.count(), 3);
}

// Rectangles no screen can show: the window is put where it can be seen and
// used, and the values set still read back, so they are kept.
TEST(FormWindow, ARectangleTheScreenCannotTakeStaysReachable) {
  const Rect cases[] = {
      {990, 1230, -4890, 4110},                                // negative width
      {990, 1230, 4890, 0},                                    // zero height
      {32000, 32000, 4890, 4110},                              // far off to the bottom right
      {-32768, -32768, 4890, 4110}, {990, -9000, 4890, 4110},  // title bar above the screen
      {-32768, 32767, -32768, -1},
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Rect& r : cases) {
    Form form;
    SetRect(form, r);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    const QRect frame = form.widget()->frameGeometry();
    SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.width << "," << r.height << " -> "
                                    << frame.x() << "," << frame.y() << "," << frame.width() << ","
                                    << frame.height());
    EXPECT_TRUE(screen.contains(frame.topLeft()));
    EXPECT_TRUE(screen.contains(QPoint(frame.left() + 31, frame.top() + 31)));
    EXPECT_GE(frame.width(), 32);
    EXPECT_GE(frame.height(), 32);
    ExpectRect(form, r);
  }
}

TEST(FormWindow, ClosingByTheFrameRaisesUnloadEndingDoesNot) {
  Form form;
  form.Show();
  QSignalSpy unloads(&form, &FormWindow::Unload);
  QSignalSpy ended(&form, &FormWindow::Ended);
  form.widget()->close();
  EXPECT_EQ(unloads.count(), 1);

  Form other;
  other.Show();
  QSignalSpy otherUnloads(&other, &FormWindow::Unload);
  QSignalSpy otherResized(&other, &FormWindow::Resize);
  QSignalSpy otherEnded(&other, &FormWindow::Ended);
  other.EndProgram();
  other.widget()->close();
  other.widget()->resize(10, 10);
  EXPECT_EQ(otherEnded.count(), 1);
  EXPECT_EQ(otherUnloads.count(), 0);
  EXPECT_EQ(otherResized.count(), 0);
  EXPECT_TRUE(other.widget()->isHidden());
}

// The darkest grey level drawn in a rectangle of a widget.
int DarkestIn(QWidget* widget, const QRect& rect) {
  const QImage image = widget->grab(rect).toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// On the light grey of the window, a menu that is disabled (the "他" menu
// while the automatic mode runs) still shows its title, greyed.
TEST(FormWindow, ADisabledMenuTitleStaysReadableOnTheWindowsGrey) {
  Form form;
  form.SetBackColor(QColor(192, 192, 192));
  QAction* other = form.menuBar()->addMenu(QStringLiteral("他"))->menuAction();
  other->setEnabled(false);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  const int greyed = DarkestIn(form.menuBar(), form.menuBar()->actionGeometry(other));
  EXPECT_LE(greyed, 150) << "the title is lost in the background";
  EXPECT_GE(greyed, 60) << "the title no longer looks disabled";
}

// A dialog over an owner window, laid out at the design place of a box.
struct Dialog : FormWindow {
  explicit Dialog(QWidget* owner) : FormWindow(kFixedDouble, owner) {
    SetDesignSize(4215, 2760);
    SetRect(*this, {1200, 2250, 4215, 2760});
  }
};

// Runs a step inside the modal loop, once the event loop comes round.
void Soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

TEST(FormWindow, ADialogHasACaptionOnlyAndASizeTheUserCannotChange) {
  Form owner;
  Dialog dialog(owner.widget());
  const Qt::WindowFlags flags = dialog.widget()->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  for (const Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
    EXPECT_FALSE(flags & button) << std::hex << button;

  QRect frame;
  QSize resized;
  Soon([&] {
    frame = dialog.widget()->frameGeometry();
    dialog.widget()->resize(600, 500);  // as a window manager's resize would ask
    resized = dialog.widget()->frameGeometry().size();
    dialog.Close();
  });
  dialog.ShowModal();
  EXPECT_EQ(frame, QRect(80, 150, 281, 184)) << "outer frame at its place and size";
  EXPECT_EQ(resized, frame.size());
  EXPECT_EQ(dialog.widget()->minimumSize(), dialog.widget()->maximumSize());
  ExpectRect(dialog, {1200, 2250, 4215, 2760});
}

// ShowModal returns once the dialog is closed, from code or by the user (the
// latter raises Unload); while it shows, it is the modal window. A dialog
// closed before it is shown does not show.
TEST(FormWindow, ShowModalReturnsWhenTheDialogIsClosed) {
  Form owner;
  owner.Show();
  std::vector<std::string> steps;
  {
    Dialog dialog(owner.widget());
    QSignalSpy unloads(&dialog, &FormWindow::Unload);
    Soon([&] {
      steps.push_back(QApplication::activeModalWidget() == dialog.widget() ? "modal" : "not modal");
      dialog.Close();
      steps.push_back("closed");
    });
    dialog.ShowModal();
    steps.push_back("returned");
    EXPECT_TRUE(dialog.widget()->isHidden());
    EXPECT_EQ(unloads.count(), 0);
  }
  {
    Dialog dialog(owner.widget());
    QSignalSpy unloads(&dialog, &FormWindow::Unload);
    Soon([&] { dialog.widget()->close(); });
    dialog.ShowModal();
    EXPECT_EQ(unloads.count(), 1) << "closed by the user";
    EXPECT_TRUE(dialog.IsClosed());
  }
  {
    Dialog dialog(owner.widget());
    dialog.Close();
    dialog.ShowModal();
    EXPECT_TRUE(dialog.widget()->isHidden());
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"modal", "closed", "returned"}));
}

// A frame that leaves too little client area for the dialog's controls (a
// window manager's title bar taken from the outer height) grows to hold them.
TEST(FormWindow, ADialogsClientAreaHoldsItsControls) {
  Form owner;
  Dialog dialog(owner.widget());
  QPushButton ok(dialog.client());
  ok.setGeometry(88, 128, 81, 25);  // its bottom edge 153 px down
  dialog.SetHeight(1500);           // 100 px
  Soon([&] { dialog.Close(); });
  dialog.ShowModal();
  EXPECT_GE(dialog.widget()->height(), 153);
  EXPECT_EQ(dialog.Height(), 1500) << "reads back as set";
}

}  // namespace
