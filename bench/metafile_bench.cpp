// Renders each corpus metafile to a PNG, against ImageMagick's `convert` and
// libwmf's `wmf2gd` doing the same in the same run. Ours runs in-process: file
// read, load, render at sizePixels() and PNG encoding to memory. The peers are
// whole processes (start-up included), timed as the median of a few runs;
// `spawn_ms` is the cost of starting /bin/true, for scale; `render_ms` is ours
// without the PNG encoding (what showing the picture costs).
// Counters: ours_ms, convert_ms, wmf2gd_ms, the ratios peer / ours, and the
// goal's ratio: ours over the faster peer that renders the file, below 1.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "platform/metafile/metafile.h"

namespace {

// Median wall time in milliseconds of running a program to its end; -1 when it
// fails (both peers give up on some corpus files and write no image).
double ProcessMs(const QString& program, const QStringList& args) {
  const int runs = bench::ShortRun() ? 1 : 3;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

QImage Render(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const std::optional<platform::Metafile> m = platform::Metafile::Load(f.readAll());
  return m ? m->ToImage() : QImage();
}

QByteArray RenderToPng(const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  Render(path).save(&buffer, "PNG");
  return png;
}

void BM_Metafile(benchmark::State& state, const QString& path) {
  for (auto _ : state) benchmark::DoNotOptimize(RenderToPng(path));
  QElapsedTimer timer;
  timer.start();
  constexpr int kOurRuns = 5;
  for (int i = 0; i < kOurRuns; ++i) benchmark::DoNotOptimize(RenderToPng(path));
  const double ours = timer.nsecsElapsed() / 1e6 / kOurRuns;
  timer.restart();
  for (int i = 0; i < kOurRuns; ++i) benchmark::DoNotOptimize(Render(path));
  state.counters["render_ms"] = timer.nsecsElapsed() / 1e6 / kOurRuns;

  QFile f(path);
  f.open(QIODevice::ReadOnly);
  const QSize size = platform::Metafile::Load(f.readAll())->sizePixels();
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out.png"));
  const double convert = ProcessMs(QStringLiteral("/usr/bin/convert"),
                                   {QStringLiteral("-density"), QStringLiteral("96"), path, out});
  const double wmf2gd = ProcessMs(
      QStringLiteral("/usr/bin/wmf2gd"),
      {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("--maxwidth=%1").arg(size.width()),
       QStringLiteral("--maxheight=%1").arg(size.height()), QStringLiteral("--maxsize"), QStringLiteral("-o"),
       out, path});
  state.counters["ours_ms"] = ours;
  state.counters["convert_ms"] = convert;
  state.counters["wmf2gd_ms"] = wmf2gd;
  state.counters["convert_ratio"] = convert > 0 ? convert / ours : 0;
  state.counters["wmf2gd_ratio"] = wmf2gd > 0 ? wmf2gd / ours : 0;
  state.counters["spawn_ms"] = ProcessMs(QStringLiteral("/bin/true"), {});
  const double fastestPeer = std::min(convert > 0 ? convert : 1e300, wmf2gd > 0 ? wmf2gd : 1e300);
  if (fastestPeer < 1e300)
    bench::ReportGoal(state, ours / fastestPeer, 1.0, "the faster of convert and wmf2gd");
  else
    state.SetLabel("neither convert nor wmf2gd renders this file");
}

void BM_NoSampleFiles(benchmark::State& state, const QString& folder) {
  state.SkipWithError(("needs the sample files in " + folder.toStdString()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString root = bench::CorpusPath(QStringLiteral("wmf/"));
  QDirIterator it(root, {QStringLiteral("*.wmf")}, QDir::Files, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  files.sort();
  if (files.isEmpty()) benchmark::RegisterBenchmark("Metafile", BM_NoSampleFiles, root);
  for (const QString& path : files) {
    const std::string name = "Metafile/" + QString(path).remove(root).toStdString();
    benchmark::RegisterBenchmark(name.c_str(), BM_Metafile, path)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
