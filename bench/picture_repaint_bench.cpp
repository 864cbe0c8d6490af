// Repainting the picture pane while it shows a metafile: the picture box,
// which plays the records once and copies the result, against a widget that
// plays them on every paint (as the pane did before), interleaved in the same
// run on an 800 x 600 pane. Counters: box_ms and replay_ms per repaint, and
// ratio = box / replay.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include "bench_support.h"
#include "platform/controls/picture_box.h"
#include "platform/picture/picture.h"

namespace {

constexpr QSize kPane(800, 600);
constexpr int kRounds = 20;

// Plays the picture's records on every paint, on the box's background.
class ReplayingWidget : public QWidget {
 public:
  ReplayingWidget(QWidget* parent, platform::Picture picture)
      : QWidget(parent), picture_(std::move(picture)) {
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    picture_.Draw(painter);
  }

 private:
  platform::Picture picture_;
};

double RepaintMs(QWidget* widget) {
  QElapsedTimer timer;
  timer.start();
  widget->repaint();
  return timer.nsecsElapsed() / 1e6;
}

void BM_PictureRepaint(benchmark::State& state, const char* file) {
  const QString path = bench::CorpusPath(QString::fromLatin1(file));
  if (!QFileInfo::exists(path)) {
    state.SkipWithError(("needs the sample file " + path.toStdString()).c_str());
    return;
  }
  QWidget window;
  window.resize(kPane.width() * 2, kPane.height());
  platform::PictureBox box(&window);
  box.Move(0, 0, kPane.width() * 15, kPane.height() * 15);
  box.LoadPicture(path);
  ReplayingWidget replay(&window, box.Picture());
  replay.setPalette(box.widget()->palette());
  replay.setGeometry(QRect(QPoint(kPane.width(), 0), kPane));
  window.show();
  QApplication::processEvents();

  for (auto _ : state) box.widget()->repaint();
  double boxMs = 0, replayMs = 0;
  for (int i = 0; i < kRounds; ++i) {
    boxMs += RepaintMs(box.widget());
    replayMs += RepaintMs(&replay);
  }
  state.counters["box_ms"] = boxMs / kRounds;
  state.counters["replay_ms"] = replayMs / kRounds;
  state.counters["ratio"] = boxMs / replayMs;
}

BENCHMARK_CAPTURE(BM_PictureRepaint, p0000001, "wmf/libwmf/p0000001.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureRepaint, fulltest, "wmf/libwmf/fulltest.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureRepaint, poi_60677, "wmf/poi/60677.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureRepaint, libuemf_ref, "wmf/libuemf/test_libuemf_ref.wmf")
    ->Unit(benchmark::kMillisecond);

}  // namespace
