// Showing media files one after another gives back what each one took: the
// threads, descriptors and memory of the process come back to their level
// after the first file. The sanitizer build also runs this under
// LeakSanitizer (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QWidget>

#include "media_fixtures.h"
#include "platform/controls/media_control.h"
#include "support/sandbox.h"

namespace {

using media_fixtures::SettledUsage;
using media_fixtures::Usage;
using platform::MediaControl;

TEST(MediaLeakTest, FiftyFilesShownInARowGiveBackWhatEachTook) {
  // Only what the player holds is measured, not freed memory that glibc
  // keeps in one arena per thread (ctest also limits the MIDI synthesiser's
  // OpenMP teams, one per streaming thread that ran it, to no extra thread).
  mallopt(M_ARENA_MAX, 1);
  testing_support::Sandbox sandbox;
  QStringList files = {sandbox.write(QStringLiteral("tone.wav"), media_fixtures::ToneWav(0.5)),
                       sandbox.write(QStringLiteral("scale.mid"), media_fixtures::ScaleMidi())};
  const QString video = sandbox.path(QStringLiteral("clip.avi"));
  if (media_fixtures::MakeAvi(video, QStringLiteral("msvideo1"), 1)) files.append(video);

  QWidget window;
  MediaControl control(&window);
  const auto show = [&](int i) {
    control.SetCommand(QStringLiteral("Close"));
    control.SetFileName(files[i % files.size()]);
    control.SetCommand(QStringLiteral("Open"));
#ifndef __SANITIZE_ADDRESS__  // with the sanitizer's slow unwinder a MIDI file may outlast the preroll bound
    ASSERT_TRUE(control.CanPlay()) << files[i % files.size()].toStdString();
#endif
    control.SetCommand(QStringLiteral("Prev"));
    control.SetCommand(QStringLiteral("Play"));
    QCoreApplication::processEvents();
  };
  // The first files start what a process keeps once started: plugins, the
  // chosen sinks, and thread pools (the MIDI synthesiser's is full after its
  // third file).
  for (int i = 0; i < 3 * files.size(); ++i) show(i);
  control.SetCommand(QStringLiteral("Close"));
  const Usage first = SettledUsage();

  for (int i = 0; i < 50; ++i) show(i);
  control.SetCommand(QStringLiteral("Close"));
  const Usage last = SettledUsage();

  // GStreamer keeps a few idle streaming threads for later; a leak keeps
  // dozens per file.
  EXPECT_LE(last.threads, first.threads + 3) << "threads: " << first.threads << " -> " << last.threads;
  EXPECT_LE(last.descriptors, first.descriptors)
      << "descriptors: " << first.descriptors << " -> " << last.descriptors;
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer keeps freed memory in quarantine; LeakSanitizer checks it
  EXPECT_LE(last.residentKb, first.residentKb + 16 * 1024)
      << "resident kB: " << first.residentKb << " -> " << last.residentKb;
#endif
}

}  // namespace
