#include "platform/controls/copy_progress.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/core/files/file_copy.h"
#include "support/gtest_qtry.h"
#include "support/sandbox.h"

namespace {

using testing_support::Sandbox;

QStringList Names(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

QWidget* ShownProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "CopyProgress" && w->isVisible()) return w;
  return nullptr;
}

// A large copy under way: its window shows the name, a bar and "ｷｬﾝｾﾙ"; the
// clicks on the main window meanwhile (brought in through the window, as the
// window system brings them) are not handled during the copy but after the
// command, in their order; Cancel is answered at once and drops the copy.
TEST(CopyProgress, CancelDropsTheCopyAndTheClicksMeanwhileAreHandledAfterIt) {
  Sandbox box;
  const QString source = box.write("d/big.bin", QByteArray(256 << 20, 'b'));
  box.write("d/target.bin", "old");
  QWidget main;
  QPushButton first("first", &main);
  QPushButton second("second", &main);
  second.move(0, 40);
  main.show();
  QStringList log;
  QObject::connect(&first, &QPushButton::clicked, [&] { log << "first"; });
  QObject::connect(&second, &QPushButton::clicked, [&] { log << "second"; });

  QString shownName;
  QStringList shownButtons;
  bool barSeen = false;
  QStringList logAtCancel;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = ShownProgressWindow();
    if (window == nullptr) return;
    poll.stop();
    for (auto* label : window->findChildren<QLabel*>()) shownName = label->text();
    barSeen = window->findChild<QProgressBar*>() != nullptr;
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, first.geometry().center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, second.geometry().center());
    logAtCancel = log;
    for (auto* button : window->findChildren<QPushButton*>()) {
      shownButtons << button->text();
      QTest::mouseClick(button, Qt::LeftButton);
    }
  });
  poll.start(1);

  {
    platform::FileCopy copy(source, box.path("d/target.bin"));
    platform::CopyProgress progress(QStringLiteral("big.bin"), &main, 0);
    EXPECT_FALSE(progress.Run(copy)) << "cancelled";
    QTest::qWait(50);
    EXPECT_TRUE(log.isEmpty()) << "the clicks wait for the end of the command";
  }
  QTRY_COMPARE(log.size(), 2);
  EXPECT_EQ(log, QStringList({"first", "second"}));
  EXPECT_EQ(shownName, "big.bin");
  EXPECT_TRUE(barSeen);
  EXPECT_EQ(shownButtons, QStringList({"ｷｬﾝｾﾙ"}));
  EXPECT_TRUE(logAtCancel.isEmpty());
  EXPECT_EQ(Names(box.path("d")), QStringList({"big.bin", "target.bin"}));
  EXPECT_EQ(box.read("d/target.bin"), "old");
}

// A short copy ends before its window would show; it copies every byte.
TEST(CopyProgress, AShortCopyShowsNoWindowAndCompletes) {
  Sandbox box;
  const QString source = box.write("d/small.txt", "small");
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] { shown = shown || ShownProgressWindow() != nullptr; });
  poll.start(1);
  platform::FileCopy copy(source, box.path("d/copy.txt"));
  platform::CopyProgress progress(QStringLiteral("small.txt"), nullptr);
  ASSERT_TRUE(progress.Run(copy));
  copy.Finish([] { return false; });
  EXPECT_EQ(box.read("d/copy.txt"), "small");
  EXPECT_FALSE(shown);
}

}  // namespace
