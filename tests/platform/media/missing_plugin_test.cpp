// A machine without the MIDI synthesiser plugin: GStreamer is told before it
// starts that fluiddec may not be used, as if the plugin were not installed.
#include <gtest/gtest.h>

#include <QWidget>

#include "media_fixtures.h"
#include "platform/controls/media_control.h"
#include "support/sandbox.h"

namespace {

using platform::MediaControl;

TEST(MissingPluginTest, MidiCannotPlayButSoundStillDoes) {
  qputenv("GST_PLUGIN_FEATURE_RANK", "fluiddec:NONE");  // read once, when GStreamer starts
  testing_support::Sandbox sandbox;
  QWidget window;
  MediaControl control(&window);

  control.SetFileName(
      testing_support::CorpusPath(QStringLiteral("media/midi/jazz-soft/test-c-major-scale.mid")));
  control.SetCommand(QStringLiteral("Open"));
  EXPECT_FALSE(control.CanPlay());
  EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);

  control.SetFileName(sandbox.write(QStringLiteral("tone.wav"), media_fixtures::ToneWav(0.2)));
  control.SetCommand(QStringLiteral("Open"));
  EXPECT_TRUE(control.CanPlay());
}

}  // namespace
