// "Open" of the media player (preroll to PAUSED with its bounded wait) for a
// sound, a MIDI file, a video and a file that is not media, against the same
// preroll done with a bare playbin and the same sinks, waiting without a bound
// in the same run: what GStreamer itself needs. Counters: ours_ms, bare_ms,
// ratio ours / bare (goal: about the same, within 1.2×).
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "bench_support.h"
#include "platform/media/gst_ptr.h"
#include "platform/media/gstreamer_runtime.h"
#include "platform/media/media_player.h"
#include "platform/media/media_sinks.h"

namespace {

QString Corpus(const char* relative) {
  return bench::CorpusPath(QStringLiteral("media/") + QLatin1String(relative));
}

// The bare preroll: playbin with the player's sinks, one blocking wait.
void BarePreroll(const QString& path) {
  platform::GstElementPtr playbin = platform::AdoptNewElement(gst_element_factory_make("playbin", nullptr));
  platform::GstElementPtr audio = platform::MakeAudioSink();
  platform::GstElementPtr video = platform::MakeVideoSink();
  const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
  g_object_set(playbin.get(), "uri", uri.constData(), "audio-sink", audio.get(), "video-sink", video.get(),
               nullptr);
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
  platform::EnsureGstreamer();
  platform::MediaPlayer player;
  double oursMs = 0, bareMs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(player.Open(path));
    player.Close();
    oursMs += t.nsecsElapsed() / 1e6;
    t.restart();
    BarePreroll(path);
    bareMs += t.nsecsElapsed() / 1e6;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursMs / n;
  state.counters["bare_ms"] = bareMs / n;
  bench::ReportGoal(state, oursMs / bareMs, 1.2, "a bare playbin");
}

BENCHMARK_CAPTURE(BM_Open, wav, "wav/tika/testWAV.wav")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Open, midi, "midi/jazz-soft/test-c-major-scale.mid")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Open, avi, "avi/corkami/avi.avi")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Open, not_media, "midi/jazz-soft/test-not-a-midi-file.mid")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
