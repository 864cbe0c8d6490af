// "Open" of the media player (preroll to PAUSED with its bounded wait) for a
// sound, a MIDI file, a video and a file that is not media, on a real X
// display (an Xvfb of its own when there is none), against the same preroll
// with fake sinks and one blocking wait in the same run: what GStreamer
// itself needs, without any output. The player's sinks, chosen for the
// display, are part of what is measured. Counters: ours_ms, fake_ms, ratio
// ours / fake (goal: within 2x; a video also opens its window, so it may
// need more).
#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/media/gst_ptr.h"
#include "platform/media/gstreamer_runtime.h"
#include "platform/media/media_player.h"

extern char** environ;

namespace {

QString Corpus(const char* relative) {
  return bench::CorpusPath(QStringLiteral("media/") + QLatin1String(relative));
}

platform::GstElementPtr FakeSink() {
  platform::GstElementPtr sink = platform::AdoptNewElement(gst_element_factory_make("fakesink", nullptr));
  g_object_set(sink.get(), "sync", TRUE, nullptr);
  return sink;
}

// The floor: playbin with fake sinks for sound and picture, one blocking wait.
void FakeSinkPreroll(const QString& path) {
  platform::GstElementPtr playbin = platform::AdoptNewElement(gst_element_factory_make("playbin", nullptr));
  const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
  g_object_set(playbin.get(), "uri", uri.constData(), "audio-sink", FakeSink().get(), "video-sink",
               FakeSink().get(), nullptr);
  gst_element_set_state(playbin.get(), GST_STATE_PAUSED);
  gst_element_get_state(playbin.get(), nullptr, nullptr, GST_CLOCK_TIME_NONE);
  gst_element_set_state(playbin.get(), GST_STATE_NULL);
}

void BM_Open(benchmark::State& state, const char* file) {
  const QString path = Corpus(file);
  if (!QFileInfo::exists(path)) {
    state.SkipWithError(("needs the sample file " + path.toStdString()).c_str());
    return;
  }
  platform::MediaPlayer player;
  // Once each before timing: plugins load and sinks are chosen on first use.
  player.Open(path);
  player.Close();
  FakeSinkPreroll(path);
  double oursMs = 0, fakeMs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(player.Open(path));
    player.Close();
    oursMs += t.nsecsElapsed() / 1e6;
    t.restart();
    FakeSinkPreroll(path);
    fakeMs += t.nsecsElapsed() / 1e6;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursMs / n;
  state.counters["fake_ms"] = fakeMs / n;
  bench::ReportGoal(state, oursMs / fakeMs, 2.0, "a fake-sink preroll");
}

BENCHMARK_CAPTURE(BM_Open, wav, "wav/tika/testWAV.wav")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Open, midi, "midi/jazz-soft/test-c-major-scale.mid")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Open, avi, "avi/corkami/avi.avi")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Open, not_media, "midi/jazz-soft/test-not-a-midi-file.mid")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// An X server for this run when there is no display: Xvfb picks a free
// display number and writes it to the pipe (-displayfd).
class OwnDisplay {
 public:
  OwnDisplay() {
    if (std::getenv("DISPLAY")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    // -terminate: the server also ends when this process dies without its destructor.
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",    "0",
                          "1024x768x24", "-nolisten",  "tcp",      "-terminate", nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    close(fds[1]);
    std::string number;  // the display number and a line end, perhaps in several writes
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  ~OwnDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  OwnDisplay display;
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  if (!platform::EnsureGstreamer()) {
    std::fputs("GStreamer does not start\n", stderr);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
