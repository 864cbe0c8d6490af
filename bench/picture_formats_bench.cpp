// The pictures of Qt's image readers in the viewer:
// - a 2560 × 1440 PNG screenshot: PictureBox::LoadPicture (on the worker
//   thread, as a picture that size is decoded) until it is drawn, against
//   loading the file into a QImage and drawing it on the same widget (goal:
//   at most 1.2×);
// - stepping down through 12-megapixel JPEGs in the file list, one step every
//   100 ms (a user holding the key goes faster; one reading them, slower): the
//   time from the selection to the picture drawn, against a QImage load and
//   draw of each. The goal, 0.22, is qimgv's 17 ms over the 79 ms the program
//   took from the key to a 12-megapixel bitmap on screen before decoding
//   ahead (1.02 × a plain decode and draw), both measured on this machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "bench_support.h"
#include "main_window/form1.h"
#include "platform/controls/picture_box.h"
#include "platform/core/drives.h"
#include "platform/core/profile_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double Seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A picture with the detail of a screen or a photograph: gradients, lines
// and noise, so that it compresses as real ones do.
QImage Detailed(QSize size, quint32 seed) {
  QImage image(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x)
      line[x] = qRgb((x + seed * 40) & 0xFF, (y / 3) & 0xFF, ((x ^ y) & 0x3F) + int(random.bounded(64)));
  }
  QPainter painter(&image);
  for (int i = 0; i < 200; ++i)
    painter.drawText(random.bounded(size.width()), random.bounded(size.height()),
                     QStringLiteral("Quorvin!! 画像"));
  return image;
}

// A widget that draws an image, as the baseline's viewer.
class ImageWidget : public QWidget {
 public:
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }
};

// Spins the event loop until `done` holds.
template <typename F>
void WaitFor(F&& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_ShowPngScreenshot(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screenshot.png"));
  if (!Detailed(QSize(2560, 1440), 1).save(path, "PNG")) {
    state.SkipWithError("cannot write the PNG");
    return;
  }
  QWidget window;
  window.resize(2600, 1500);
  platform::PictureBox box(&window);
  box.SetAutoSize(true);
  ImageWidget plain;
  plain.resize(2560, 1440);
  window.show();
  plain.show();
  const QSize unbounded(4000 * 15, 3000 * 15);
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    box.DropDecoded();  // decoded anew each time
    ours += Seconds([&] {
      if (!box.LoadPicture(path, unbounded)) WaitFor([&] { return !box.Loading(); });
      box.widget()->repaint();
    });
    baseline += Seconds([&] {
      plain.image = QImage(path);
      plain.repaint();
    });
  }
  state.counters["ours_ms"] = ours * 1000 / static_cast<double>(state.iterations());
  state.counters["baseline_ms"] = baseline * 1000 / static_cast<double>(state.iterations());
  bench::ReportGoal(state, ours / baseline, 1.2, "QImage load + draw");
}
BENCHMARK(BM_ShowPngScreenshot)->Unit(benchmark::kMillisecond);

// The main window on a settings folder of its own, its file list on a folder
// of photographs.
struct Viewer {
  QTemporaryDir dir;
  platform::DesktopUiServices ui;
  platform::ProfileFiles profiles{dir.filePath(QStringLiteral("quorvin"))};
  platform::Drives drives{dir.filePath(QStringLiteral("quorvin"))};
  SettingsStore settings{profiles, [] { return QStringLiteral("c:"); }};
  Form1 form{settings, ui, drives};

  Viewer() {
    form.Form_Load();
    settings.AutoImageSize = 1;
    form.Form.Show();
  }
};

void BM_StepThroughPhotographs(benchmark::State& state) {
  Viewer viewer;
  const int count = bench::ShortRun() ? 3 : 12;
  const QString folder = viewer.dir.filePath(QStringLiteral("photos"));
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    paths << QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    if (!Detailed(QSize(4000, 3000), i).save(paths.last(), "JPEG", 90)) {
      state.SkipWithError("cannot write the photographs");
      return;
    }
  }
  viewer.form.Nonfil_idm_Click();
  viewer.form.Dir1.SetPath(viewer.drives.DosPath(folder));
  ImageWidget plain;
  plain.resize(1600, 1200);
  plain.show();
  double ours = 0;
  double baseline = 0;
  int steps = 0;
  for (auto _ : state) {
    viewer.form.Picture1.DropDecoded();
    viewer.form.File1.SetListIndex(0);
    WaitFor([&] { return !viewer.form.Picture1.Loading(); });
    for (int i = 1; i < count; ++i) {
      QTest::qWait(100);  // the user's pace: decoding ahead goes on meanwhile
      ours += Seconds([&] {
        viewer.form.File1.SetListIndex(i);
        WaitFor([&] { return !viewer.form.Picture1.Loading(); });
        viewer.form.Picture1.widget()->repaint();
      });
      baseline += Seconds([&] {
        plain.image = QImage(paths[i]);
        plain.repaint();
      });
      ++steps;
    }
  }
  state.counters["ours_ms"] = ours * 1000 / steps;
  state.counters["baseline_ms"] = baseline * 1000 / steps;
  bench::ReportGoal(state, ours / baseline, 0.22, "QImage load + draw of each");
}
BENCHMARK(BM_StepThroughPhotographs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
