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

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench_support.h"
#include "platform/media/gst_ptr.h"
#include "platform/media/gstreamer_runtime.h"
#include "platform/media/media_player.h"
#include "support/xvfb/virtual_display.h"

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

// The display to measure on: the one given, else a virtual display of this
// run's own.
class OwnDisplay {
 public:
  OwnDisplay() {
    if (std::getenv("DISPLAY")) return;
    xvfb_.emplace();
    if (xvfb_->ok()) setenv("DISPLAY", xvfb_->name().toLatin1().constData(), 1);
  }

 private:
  std::optional<testing_support::VirtualDisplay> xvfb_;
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
