/*
 * Drives a real MediaControl through its command strings and buttons, and checks its mode, whether
 * it can play and how often it raises Done. Files are made in the sandbox or come from a corpus of
 * samples; two parameterised suites run one test body each over tables of playable and unplayable
 * files. Tests wait for Done with QTest::qWaitFor, which keeps handling events where a plain sleep
 * would hold them up. Lower time limits show that playback follows the clock.
 */
#include "platform/controls/media_control.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "media_fixtures.h"
#include "platform/controls/user_event.h"
#include "platform/core/base/error.h"
#include "support/sandbox.h"

namespace {

using platform::MediaControl;
using testing_support::CorpusPath;

class MediaControlTest : public ::testing::Test {
 protected:
  MediaControlTest() {
    QObject::connect(&control, &MediaControl::Done, [this](int code) {
      ++doneCount;
      lastNotify = code;
    });
  }

  // What the viewer sends when it shows a media file.
  bool Show(const QString& path) {
    // Close comes first because a file from an earlier call may still be open. The result of Open
    // is read from CanPlay, before anything is played.
    control.SetCommand(QStringLiteral("Close"));
    control.SetFileName(path);
    control.SetCommand(QStringLiteral("Open"));
    if (!control.CanPlay()) return false;
    control.SetCommand(QStringLiteral("Prev"));
    control.SetCommand(QStringLiteral("Play"));
    return true;
  }
  QString Tone(const QString& name, double seconds) {
    return sandbox.write(name, media_fixtures::ToneWav(seconds));
  }
  // count is the total since the fixture was made, not a number of further signals: after one
  // Done, the next is awaited with 2. Returns at once if the total is already reached.
  bool WaitForDone(int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return doneCount >= count; }, timeoutMs);
  }
  // Finds the button by its object name. A failed ASSERT leaves this function but not the calling
  // test, which carries on.
  void Press(const char* button) {
    auto* b = control.widget()->findChild<QToolButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // Members are destroyed in reverse order: the control before the window it was given, and the
  // sandbox with the files last.
  testing_support::Sandbox sandbox;
  QWidget window;
  MediaControl control{&window};
  int doneCount = 0;
  int lastNotify = 0;
};

TEST_F(MediaControlTest, ThreeSecondSoundPlaysForItsLengthThenRaisesDone) {
  ASSERT_TRUE(Show(Tone("tone.wav", 3)));
  // Started after Show has returned, with the sound already running, so the lower limit below is
  // 2500 ms for a 3 s file.
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay);

  ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 1000; }, 2000));
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay) << "still playing after one second";
  EXPECT_EQ(doneCount, 0);

  ASSERT_TRUE(WaitForDone(1, 6000));
  EXPECT_GE(clock.elapsed(), 2500) << "the sound takes its real time, also without a sound card";
  EXPECT_EQ(control.Mode(), MediaControl::kModeStop);
  EXPECT_EQ(lastNotify, MediaControl::kNotifySuccessful);
  EXPECT_TRUE(control.CanPlay());
}

TEST_F(MediaControlTest, PlayAfterTheEndPlaysFromTheStartAgain) {
  ASSERT_TRUE(Show(Tone("short.wav", 0.5)));
  ASSERT_TRUE(WaitForDone(1, 4000));
  control.SetCommand(QStringLiteral("Play"));
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay);
  ASSERT_TRUE(WaitForDone(2, 4000));
  EXPECT_EQ(control.Mode(), MediaControl::kModeStop);
}

TEST_F(MediaControlTest, TransportButtonsPauseResumeStopAndRewind) {
  // Opened without Show, which would start playing: the test first checks that Open alone leaves
  // the control stopped.
  control.SetFileName(Tone("tone.wav", 3));
  control.SetCommand(QStringLiteral("Open"));
  ASSERT_TRUE(control.CanPlay());
  EXPECT_EQ(control.Mode(), MediaControl::kModeStop);

  Press("Play");
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay);
  Press("Pause");
  EXPECT_EQ(control.Mode(), MediaControl::kModePause);
  Press("Pause");  // pausing again does not resume
  EXPECT_EQ(control.Mode(), MediaControl::kModePause);
  Press("Play");
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay);
  Press("Prev");
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay) << "back to the start keeps playing";
  Press("Stop");
  EXPECT_EQ(control.Mode(), MediaControl::kModeStop);
  // Stopping by hand raises no Done, so the wait below can ask for a total of 1.
  EXPECT_EQ(doneCount, 0);

  Press("Play");  // from the start, so it ends a whole length after this
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(WaitForDone(1, 6000));
  EXPECT_GE(clock.elapsed(), 2500);
}

// While "Open" waits for the file, the window goes on painting; what the
// user did meanwhile (here a list's Click, waiting in the event queue) is
// raised after "Open" has returned, so the handlers keep their order.
TEST_F(MediaControlTest, OpeningKeepsThePaintingAndRaisesTheUsersEventsAfter) {
  struct PaintCounter : QWidget {
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override { ++paints; }
    int paints = 0;
  };
  auto* pane = new PaintCounter(&window);
  pane->resize(50, 50);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Handles the first paints now, so that they are not counted as paints made during Open.
  QCoreApplication::processEvents();

  QStringList order;
  QObject owner;
  platform::UserEvent click(&owner, [&] { order << QStringLiteral("click"); });
  control.SetFileName(Tone("tone.wav", 1));
  // update() merely schedules a paint, and no events are handled between here and Open, so a
  // higher count afterwards comes from Open.
  pane->update();
  click.Post();
  const int paintsBefore = pane->paints;
  control.SetCommand(QStringLiteral("Open"));
  order << QStringLiteral("open returned");
  EXPECT_GT(pane->paints, paintsBefore) << "the window was repainted while the file opened";
  EXPECT_TRUE(control.CanPlay());
  // This wait lets the queued click run. Had Open let it through, the order would be click, then
  // open returned.
  ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
  EXPECT_EQ(order, QStringList({"open returned", "click"}));
}

TEST_F(MediaControlTest, CommandsWithNothingOpenAreHarmless) {
  // The list covers a second Close and an Open in lower case with no file name set.
  for (const char* command : {"Close", "Play", "Prev", "Pause", "Stop", "Close", "open"}) {
    control.SetCommand(QString::fromLatin1(command));
    EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen) << command;
    EXPECT_FALSE(control.CanPlay()) << command;
  }
  for (const char* button : {"Play", "Prev", "Pause", "Stop"}) Press(button);
  EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);
  EXPECT_EQ(doneCount, 0);
}

TEST_F(MediaControlTest, UnknownCommandThrowsInvalidPropertyValue) {
  try {
    control.SetCommand(QStringLiteral("Eject"));
    FAIL() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), 380);
  }
}

TEST_F(MediaControlTest, CloseWhilePlayingStopsAndTheNextFileEndsOnItsOwn) {
  ASSERT_TRUE(Show(Tone("first.wav", 0.3)));
  control.SetCommand(QStringLiteral("Close"));
  EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);
  EXPECT_FALSE(control.CanPlay());

  // The first file would have ended long before the second; only the second ends.
  ASSERT_TRUE(Show(Tone("second.wav", 1)));
  // A Done left over from the first file would end this wait after about 0.3 s, with the second
  // still playing, and the mode check below would fail.
  ASSERT_TRUE(WaitForDone(1, 5000));
  EXPECT_EQ(doneCount, 1);
  EXPECT_EQ(control.Mode(), MediaControl::kModeStop);
}

TEST_F(MediaControlTest, FileRemovedWhilePlayingEndsCleanly) {
  const QString path = Tone("gone.wav", 1);
  ASSERT_TRUE(Show(path));
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(WaitForDone(1, 5000));
  // The notify code is not checked. On Linux a removed file stays readable through a descriptor
  // that is already open, so playing to the end and failing are both accepted.
  EXPECT_NE(control.Mode(), MediaControl::kModePlay);
}

QString Corpus(const char* relative) { return CorpusPath(QStringLiteral("media/") + relative); }

// An empty path means that ffmpeg could not make the file. Truncated passes it on, so the test
// body sees it.
QString Avi(const testing_support::Sandbox& sandbox, const char* codec, double seconds = 1) {
  const QString path = sandbox.path(QStringLiteral("%1.avi").arg(codec));
  return media_fixtures::MakeAvi(path, QString::fromLatin1(codec), seconds) ? path : QString();
}

// A copy of a file cut down to its first bytes.
QString Truncated(const testing_support::Sandbox& sandbox, const QString& path, qint64 bytes) {
  // The prefix keeps the source from being overwritten: msvideo1.avi becomes
  // truncated-msvideo1.avi. A file shorter than bytes is copied whole.
  QFile in(path);
  if (path.isEmpty() || !in.open(QIODevice::ReadOnly)) return {};
  return sandbox.write(QStringLiteral("truncated-") + QFileInfo(path).fileName(), in.read(bytes));
}

// Files that must play to their end: sound in PCM and ADPCM, MIDI through the
// synthesiser, video in the old codecs. min_ms shows that MIDI and video keep
// to the clock without a sound card or a display.
struct PlayableCase {
  const char* name;
  // Called in the test body with that test's sandbox, so no file is made while the table is set
  // up. The lambdas capture nothing, which lets them convert to a plain function pointer.
  QString (*make)(const testing_support::Sandbox&);
  // Least time in milliseconds from the return of Show to Done; 0 sets no limit.
  int minMs;
};

// One-second videos need 700 ms, which leaves room for what plays before the clock starts. The AVI
// cut at 8000 bytes must still reach a successful end, while the one cut at 300 bytes in
// kUnplayable must not open.
const PlayableCase kPlayable[] = {
    {"pcm_16bit_stereo", [](const auto&) { return Corpus("wav/tika/testWAV.wav"); }, 0},
    {"pcm_8bit", [](const auto&) { return Corpus("wav/hound/waveformatex-8bit-11025Hz-mono.wav"); }, 0},
    {"dvi_adpcm", [](const auto&) { return Corpus("wav/music-metadata/dvi_adpcm.wav"); }, 0},
    {"alaw", [](const auto&) { return Corpus("wav/music-metadata/alaw.wav"); }, 0},
    {"midi", [](const auto&) { return Corpus("midi/jazz-soft/test-c-major-scale.mid"); }, 3000},
    {"msvideo1", [](const auto& s) { return Avi(s, "msvideo1"); }, 700},
    {"cinepak", [](const auto& s) { return Avi(s, "cinepak"); }, 700},
    {"name_needing_escapes_in_a_uri",
     [](const auto& s) { return s.write(QStringLiteral("音 #1 100%.wav"), media_fixtures::ToneWav(0.2)); },
     0},
    {"avi_cut_in_the_middle", [](const auto& s) { return Truncated(s, Avi(s, "msvideo1"), 8000); }, 0},
};

// WithParamInterface adds the parameter without the second ::testing::Test base that TestWithParam
// would bring in beside the one from MediaControlTest.
class PlayableTest : public MediaControlTest, public ::testing::WithParamInterface<PlayableCase> {};

TEST_P(PlayableTest, PlaysToTheEnd) {
  const QString path = GetParam().make(sandbox);
  // Applies to the cases whose path lies in the corpus; generated files are tested without it.
  if (path.startsWith(CorpusPath(QString()))) SKIP_WITHOUT_CORPUS();
  ASSERT_FALSE(path.isEmpty()) << "could not make the file";
  ASSERT_TRUE(Show(path)) << path.toStdString();
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(control.Mode(), MediaControl::kModePlay);
  ASSERT_TRUE(WaitForDone(1, 10000));
  EXPECT_GE(clock.elapsed(), GetParam().minMs);
  EXPECT_EQ(lastNotify, MediaControl::kNotifySuccessful);
  EXPECT_EQ(control.Mode(), MediaControl::kModeStop);
}

INSTANTIATE_TEST_SUITE_P(Media, PlayableTest, ::testing::ValuesIn(kPlayable),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Every sample file opens: the well-formed ones can play and start playing;
// the others report that they cannot.
TEST_F(MediaControlTest, CorpusFilesOpenAndStartPlaying) {
  SKIP_WITHOUT_CORPUS();
  const QStringList mustFail = {
      "midi/jazz-soft/test-not-a-midi-file.mid",
      "midi/jazz-soft/test-corrupt-file-extra-byte.mid",
      "midi/jazz-soft/test-corrupt-file-missing-byte.mid",
  };
  // Either result of Show is accepted for these, but the checks on the mode still apply.
  const QStringList mayFail = {
      "avi/exiftool/RIFF.avi",               // stream headers but no frames
      "avi/small/AudioVideoInterleave.avi",  // a single 1 x 1 MPEG-4 frame
      "wav/wavefile/RIFX-16bit-mono.wav",    // big-endian RIFF
      "midi/tika/testMID.mid",               // GStreamer's MIDI parser wants more data
      "midi/jazz-soft/test-2-tracks-type-0.mid",
      "midi/jazz-soft/test-2-tracks-type-2.mid",
  };
  const QDir root(Corpus(""));
  QDirIterator it(root.path(), {"*.wav", "*.mid", "*.avi"}, QDir::Files, QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    const QString relative = root.relativeFilePath(it.next());
    SCOPED_TRACE(relative.toStdString());
    ++files;
    const bool played = Show(it.filePath());
    if (mustFail.contains(relative)) {
      EXPECT_FALSE(played);
    } else if (!mayFail.contains(relative)) {
      EXPECT_TRUE(played);
    }
    if (played) {
      EXPECT_TRUE(control.Mode() == MediaControl::kModePlay || doneCount > 0);
    } else {
      EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);
    }
  }
  // Keeps the test from passing on an empty or mostly missing corpus.
  EXPECT_GE(files, 40);
  control.SetCommand(QStringLiteral("Close"));
}

// A file that breaks while it plays ends with a failed Done and is closed.
TEST_F(MediaControlTest, MidiThatBreaksWhilePlayingEndsCleanly) {
  SKIP_WITHOUT_CORPUS();
  ASSERT_TRUE(Show(Corpus("midi/jazz-soft/test-running-status-sysex.mid")));
  ASSERT_TRUE(WaitForDone(1, 8000));
  EXPECT_NE(control.Mode(), MediaControl::kModePlay);
  // A successful end is accepted too; after a failure the file must also be closed.
  if (lastNotify == MediaControl::kNotifyFailure) {
    EXPECT_FALSE(control.CanPlay());
    EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);
  }
}

// Files that cannot be played: the control says so and stays closed.
struct UnplayableCase {
  const char* name;
  QString (*make)(const testing_support::Sandbox&);
};

// Open must refuse each of these and still return. A plain open of a fifo for reading blocks until
// a writer comes, so that case shows that the control does not wait for one.
const UnplayableCase kUnplayable[] = {
    {"text_named_wav",
     [](const auto& s) { return s.write("notes.wav", "These are my notes, not a sound.\n"); }},
    {"empty_wav", [](const auto& s) { return s.write("empty.wav", ""); }},
    {"codec_without_decoder",
     [](const auto& s) { return s.write("odd.wav", media_fixtures::ToneWav(1, 0x7777)); }},
    {"avi_cut_in_its_header", [](const auto& s) { return Truncated(s, Avi(s, "msvideo1"), 300); }},
    {"not_a_midi_file", [](const auto&) { return Corpus("midi/jazz-soft/test-not-a-midi-file.mid"); }},
    {"missing_file", [](const auto& s) { return s.path("missing.wav"); }},
    {"folder", [](const auto& s) { return s.mkdir("folder.wav"); }},
    {"fifo", [](const auto& s) { return s.fifo("pipe.wav"); }},
    {"unreadable",
     [](const auto& s) {
       const QString path = s.write("locked.wav", media_fixtures::ToneWav(1));
       // Write permission alone takes reading away from the owner. For root the file stays
       // readable, and the empty path returned then makes the test skip.
       QFile::setPermissions(path, QFileDevice::WriteOwner);
       return QFileInfo(path).isReadable() ? QString() : path;  // root reads everything
     }},
};

class UnplayableTest : public MediaControlTest, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableTest, CannotPlayAndSaysSo) {
  const QString path = GetParam().make(sandbox);
  if (path.isEmpty()) GTEST_SKIP() << "this case cannot be made here";
  EXPECT_FALSE(Show(path));
  EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);

  // Play after a failed Open must change nothing: no error, the same mode and no Done.
  control.SetCommand(QStringLiteral("Play"));
  EXPECT_EQ(control.Mode(), MediaControl::kModeNotOpen);
  EXPECT_EQ(doneCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Media, UnplayableTest, ::testing::ValuesIn(kUnplayable),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
