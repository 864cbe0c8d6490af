// Renders each enhanced metafile of the EMF corpus (scripts/emf_corpus.sh),
// against LibreOffice converting it to PNG (`soffice --headless --convert-to
// png`) in the same run. Ours runs in-process: file read, load and render on
// white at the size LibreOffice draws the picture at: sizePixels(), shrunk to
// fit where it is larger than an A4 page less 10 mm margins (718 x 1047
// pixels), as LibreOffice places it on its page. LibreOffice is a whole process, timed as the median of a few
// runs; what counts is its time above its own run on a trivial one-rectangle
// EMF, paired with each run on the file, which takes out the office's start
// and set-up. It runs with a profile of its own, so that no running office
// of the user's answers in its place.
// Counters: render_ms, soffice_ms above trivial (-1: failed), the paired
// trivial runs, and the ratio soffice / ours.
// The goal's ratio: ours over LibreOffice above its start, below 1. A short
// run (scripts/bench.sh --short) times the first three files only.
#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "platform/metafile/metafile.h"

namespace {

constexpr int kPeerRuns = 3;
constexpr int kOurRuns = 5;
constexpr int kShortFiles = 3;
constexpr QSize kPageArea(718, 1047);  // 190 x 277 mm at 96 dpi

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One inch, one rectangle, on a 96 dpi device.
QByteArray TrivialEmf() {
  QByteArray b;
  auto put = [&b](quint32 v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  for (quint32 v : {1u,       88u,  0u, 0u, 95u, 95u, 0u, 0u,  2540u, 2540u, 0x464D4520u,
                    0x10000u, 136u, 3u, 1u, 0u,  0u,  0u, 96u, 96u,   25u,   25u})
    put(v);
  for (quint32 v : {43u, 24u, 10u, 10u, 80u, 80u}) put(v);  // Rectangle
  for (quint32 v : {14u, 20u, 0u, 0u, 20u}) put(v);         // end of file
  return b;
}

class Soffice {
 public:
  Soffice() {
    trivial_ = dir_.filePath(QStringLiteral("trivial.emf"));
    QFile f(trivial_);
    if (!f.open(QIODevice::WriteOnly) || f.write(TrivialEmf()) < 0) trivial_.clear();
  }
  // Wall time of converting one file; -1 when the office fails or writes nothing.
  double Convert(const QString& path) {
    const QString out = dir_.filePath(QStringLiteral("out"));
    QDir(out).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=file://") + dir_.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
             QStringLiteral("--outdir"), out, path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    return QDir(out).isEmpty() ? -1 : ms;
  }
  const QString& trivial() const { return trivial_; }

 private:
  QTemporaryDir dir_;
  QString trivial_;
};

Soffice& Office() {
  static Soffice office;
  return office;
}

QImage Render(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const std::optional<platform::Metafile> m = platform::Metafile::Load(f.readAll());
  if (!m) return {};
  QSize size = m->sizePixels();
  if (size.width() > kPageArea.width() || size.height() > kPageArea.height())
    size.scale(kPageArea, Qt::KeepAspectRatio);
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m->Render(painter, QRectF(QPointF(0, 0), image.size()));
  return image;
}

void BM_Emf(benchmark::State& state, const QString& path) {
  for (auto _ : state) benchmark::DoNotOptimize(Render(path));
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kOurRuns; ++i) benchmark::DoNotOptimize(Render(path));
  const double ours = timer.nsecsElapsed() / 1e6 / kOurRuns;
  state.counters["render_ms"] = ours;

  std::vector<double> file, trivial;
  for (int i = 0; i < (bench::ShortRun() ? 1 : kPeerRuns); ++i) {
    trivial.push_back(Office().Convert(Office().trivial()));
    file.push_back(Office().Convert(path));
    if (trivial.back() < 0 || file.back() < 0) break;
  }
  const bool failed = trivial.back() < 0 || file.back() < 0;
  const double above = failed ? -1 : std::max(0.0, Median(file) - Median(trivial));
  state.counters["soffice_ms"] = above;
  state.counters["soffice_trivial_ms"] = failed ? -1 : Median(trivial);
  state.counters["soffice_ratio"] = above > 0 ? above / ours : 0;
  if (above > 0)
    bench::ReportGoal(state, ours / above, 1.0, "soffice --convert-to png, above its start");
  else
    state.SetLabel(failed ? "soffice fails on this file" : "soffice takes no time above its trivial file");
}

void BM_NoSampleFiles(benchmark::State& state, const QString& folder) {
  state.SkipWithError(
      ("needs the EMF corpus in " + folder.toStdString() + " (scripts/emf_corpus.sh)").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString env = qEnvironmentVariable("QUORVIN_EMF_CORPUS");
  const QString root = env.isEmpty() ? QStringLiteral(QUORVIN_EMF_CORPUS_DIR) : env;
  QStringList files;
  for (const char* folder : {"libemf2svg", "libuemf"}) {
    QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.emf")}, QDir::Files);
    while (it.hasNext()) files << it.next();
  }
  files.sort();
  if (bench::ShortRun()) files = files.mid(0, kShortFiles);
  if (files.isEmpty()) benchmark::RegisterBenchmark("Emf", BM_NoSampleFiles, root);
  for (const QString& path : files) {
    const std::string name = "Emf/" + QString(path).remove(root + QLatin1Char('/')).toStdString();
    // A fixed count of iterations: the library then calls BM_Emf once, where
    // estimating a count would call it again and again, each call starting
    // the office six times more.
    benchmark::RegisterBenchmark(name.c_str(), BM_Emf, path)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kOurRuns);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
