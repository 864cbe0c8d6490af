// Runs under an X server (ctest starts one with Xvfb and the xcb platform):
// a video's frames appear in a window of its own, and "Close" takes the
// window away again at once.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "media_fixtures.h"
#include "platform/controls/media_control.h"
#include "support/sandbox.h"

namespace {

using platform::MediaControl;

QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

class VideoWindowTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VideoWindowTest, FramesAppearInAWindowOfTheirOwnUntilClose) {
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "needs an X display";
  testing_support::Sandbox sandbox;
  const QString path = sandbox.path(QStringLiteral("clip.avi"));
  ASSERT_TRUE(media_fixtures::MakeAvi(path, QString::fromLatin1(GetParam()), 3));

  QWidget window;  // the program's own window stays as it is; it is not shown here
  MediaControl control(&window);
  const QImage before = Screen();
  control.SetFileName(path);
  control.SetCommand(QStringLiteral("Open"));
  ASSERT_TRUE(control.CanPlay());
  control.SetCommand(QStringLiteral("Play"));

  constexpr int kFrameArea = 160 * 120;
  QImage frame;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        frame = Screen();
        return DifferingPixels(before, frame) > kFrameArea / 2;
      },
      5000))
      << "no video window on the screen";
  EXPECT_TRUE(QTest::qWaitFor([&] { return DifferingPixels(frame, Screen()) > 100; }, 2000))
      << "the picture does not move";
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay);

  // The window is gone when "Close" returns, not some time later.
  control.SetCommand(QStringLiteral("Close"));
  EXPECT_EQ(DifferingPixels(before, Screen()), 0) << "the video window stays after Close";
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoWindowTest, ::testing::Values("msvideo1", "cinepak"));

}  // namespace
