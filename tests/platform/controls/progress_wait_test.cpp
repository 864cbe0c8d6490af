#include "platform/controls/progress_wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "platform/core/base/background_work.h"
#include "platform/core/base/responsive_wait.h"

namespace {

// Work of no known size that ends only when told to, or when finish is
// called.
class FakeWork : public platform::BackgroundWork {
 public:
  bool Finished() const override { return finished_.load(); }
  qint64 Done() const override { return 1234; }
  qint64 Total() const override { return -1; }
  void Cancel() override { cancelled.store(true); }
  void Finish() {
    finished_.store(true);
    platform::WakeResponsiveWait();
  }

  std::atomic<bool> cancelled{false};

 private:
  std::atomic<bool> finished_{false};
};

QWidget* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Progress" && w->isVisible()) return w;
  return nullptr;
}

// The window shows the name, a moving bar, the count and "ｷｬﾝｾﾙ"; Cancel ends
// the wait at once, though the work has not finished, and tells the work.
// A click on another window meanwhile waits for the end of the wait.
TEST(ProgressWait, TheWindowShowsTheCountAndCancelEndsTheWaitAtOnce) {
  QWidget main;
  QPushButton button("b", &main);
  main.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  FakeWork work;
  QString title, name, count;
  bool moving = false;
  int clicksDuringTheWait = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = ShownWindow();
    if (!window) return;
    const auto* countLabel = window->findChild<QLabel*>("count");
    if (!countLabel || countLabel->text().isEmpty()) return;
    poll.stop();
    title = window->windowTitle();
    name = window->findChildren<QLabel*>().front()->text();
    count = countLabel->text();
    const auto* bar = window->findChild<QProgressBar*>();
    moving = bar && bar->maximum() == 0;
    // Through the window, as the window system brings a click.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button.geometry().center());
    QApplication::processEvents();
    clicksDuringTheWait = clicks;
    for (auto* b : window->findChildren<QPushButton*>())
      if (b->text() == "ｷｬﾝｾﾙ") QTest::mouseClick(b, Qt::LeftButton);
  });
  poll.start(5);
  const bool finished = platform::WaitWithProgress(work, {"読み込み", "c:\\big", "%L1 個"}, &main, 0,
                                                   QStringLiteral("Progress"));
  EXPECT_FALSE(finished);
  EXPECT_TRUE(work.cancelled.load());
  EXPECT_FALSE(ShownWindow());
  EXPECT_EQ(title, "読み込み");
  EXPECT_EQ(name, "c:\\big");
  EXPECT_TRUE(count.endsWith(" 個")) << count.toStdString();
  EXPECT_EQ(QString(count).remove(QRegularExpression("[^0-9]")), "1234");
  EXPECT_TRUE(moving);
  EXPECT_EQ(clicksDuringTheWait, 0);
  QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, 5000);  // handled after the wait
}

// Work that ends before its time shows no window at all.
TEST(ProgressWait, WorkDoneBeforeItsTimeShowsNoWindow) {
  QWidget main;
  main.show();
  FakeWork work;
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] { shown = shown || ShownWindow(); });
  poll.start(1);
  std::thread finisher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    work.Finish();
  });
  const bool finished = platform::WaitWithProgress(work, {"読み込み", "c:\\x", "%L1 個"}, &main, 60'000,
                                                   QStringLiteral("Progress"));
  finisher.join();
  EXPECT_TRUE(finished);
  EXPECT_FALSE(work.cancelled.load());
  EXPECT_FALSE(shown);
}

}  // namespace
