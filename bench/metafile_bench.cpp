// Renders each corpus metafile, against ImageMagick's `convert` and libwmf's
// `wmf2gd` converting it to PNG in the same run. Ours runs in-process: file
// read, load and render at sizePixels() (what showing the picture costs; no
// PNG encoding). The peers are whole processes, timed as the median of a few
// runs; what counts for them is the time above their own run on a trivial
// one-rectangle file, which takes out process start, library set-up and
// writing a tiny PNG (writing the real picture's PNG stays in). Each run on a
// file is paired with a trivial run next to it: on a loaded machine a trivial
// time taken once, under another moment's load, can come out as long as a
// small file's and make the peer look free.
// Counters: render_ms, convert_ms and wmf2gd_ms above trivial (-1: failed),
// the paired trivial runs, and the ratios peer / ours (0 where the peer fails
// on the file).
// The goal's ratio: ours over the faster peer that renders the file, below 1.
//
// Beside it, the whole-process comparison, which has no goal: metafile_to_png
// (a program of ours that starts, renders the file with this renderer and
// writes a PNG) against `wmf2gd -t png` on the same file, each the median of
// a few whole runs, start included, paired run by run (counters
// whole_ours_ms, whole_wmf2gd_ms, whole_ratio = ours / wmf2gd). The last
// benchmark, Metafile/whole_process, gives the median of those ratios over
// the corpus. Process start weighs most there, and a Qt program's start
// (plugins, fonts) is longer than libwmf's: that figure is the cost of a
// one-shot converter, not of showing a picture in the running program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <vector>

#include "bench_support.h"
#include "platform/metafile/metafile.h"

namespace {

constexpr int kPeerRuns = 3;
constexpr int kOurRuns = 5;

// Wall time in milliseconds of running a program to its end; -1 when it fails
// (both peers give up on some corpus files and write no image).
double ProcessMs(const QString& program, const QStringList& args) {
  QElapsedTimer timer;
  timer.start();
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A placeable one-inch metafile at 96 units an inch holding one rectangle.
QByteArray TrivialMetafile() {
  QByteArray b;
  auto put = [&b](int v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  };
  for (int v : {0xCDD7, 0x9AC6, 0, 0, 0, 96, 96, 96, 0, 0}) put(v);
  quint16 sum = 0;
  for (int i = 0; i < b.size(); i += 2)
    sum ^= static_cast<quint16>(static_cast<quint8>(b[i]) | static_cast<quint8>(b[i + 1]) << 8);
  put(sum);
  for (int v : {1, 9, 0x0300, 9 + 7 + 3, 0, 0, 7, 0, 0}) put(v);
  for (int v : {7, 0, 0x041B, 80, 80, 10, 10}) put(v);  // Rectangle
  for (int v : {3, 0, 0}) put(v);                       // end of file
  return b;
}

// The trivial file, written once for the whole run; empty if it cannot be.
QString TrivialPath() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("trivial.wmf"));
    QFile f(p);
    return f.open(QIODevice::WriteOnly) && f.write(TrivialMetafile()) >= 0 ? p : QString();
  }();
  return path;
}

// A peer's median times on a file and on the trivial file; -1 where it fails
// on either.
struct PeerTime {
  double file = -1, trivial = -1;
  double above() const { return file > 0 && trivial > 0 ? std::max(0.0, file - trivial) : -1; }
};

// Each run on the file follows one on the trivial file, so that the machine's
// load at that moment weighs on both alike.
template <typename ArgsFor>
PeerTime TimePeer(const QString& program, const QString& path, QSize size, ArgsFor argsFor) {
  const int runs = bench::ShortRun() ? 1 : kPeerRuns;
  std::vector<double> file, trivial;
  for (int i = 0; i < runs; ++i) {
    trivial.push_back(ProcessMs(program, argsFor(TrivialPath(), QSize(96, 96))));
    file.push_back(ProcessMs(program, argsFor(path, size)));
    if (trivial.back() < 0 || file.back() < 0) return {};
  }
  return {Median(file), Median(trivial)};
}

QImage Render(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const std::optional<platform::Metafile> m = platform::Metafile::Load(f.readAll());
  return m ? m->ToImage() : QImage();
}

QStringList Wmf2gdArgs(const QString& in, const QString& out, QSize s) {
  return {QStringLiteral("-t"),
          QStringLiteral("png"),
          QStringLiteral("--maxwidth=%1").arg(s.width()),
          QStringLiteral("--maxheight=%1").arg(s.height()),
          QStringLiteral("--maxsize"),
          QStringLiteral("-o"),
          out,
          in};
}

// The peers on one file, converting it into `dir` at `size` pixels.
struct PeerTimes {
  PeerTime convert, wmf2gd;
};

PeerTimes RunPeers(const QString& path, QSize size, const QTemporaryDir& dir) {
  const QString out = dir.filePath(QStringLiteral("out.png"));
  PeerTimes t;
  t.convert = TimePeer(QStringLiteral("/usr/bin/convert"), path, size, [&](const QString& in, QSize) {
    return QStringList{QStringLiteral("-density"), QStringLiteral("96"), in, out};
  });
  t.wmf2gd = TimePeer(QStringLiteral("/usr/bin/wmf2gd"), path, size,
                      [&](const QString& in, QSize s) { return Wmf2gdArgs(in, out, s); });
  return t;
}

// The whole-process ratio of each file so far, for Metafile/whole_process
// (Google Benchmark may call a file's benchmark more than once: the last
// call's ratio stands).
std::map<QString, double>& WholeRatios() {
  static std::map<QString, double> ratios;
  return ratios;
}

// metafile_to_png and wmf2gd on the file, whole runs paired; ours over
// wmf2gd's median times, -1 where either fails.
void CompareWholeProcesses(benchmark::State& state, const QString& path, QSize size,
                           const QTemporaryDir& dir) {
  const QString out = dir.filePath(QStringLiteral("whole.png"));
  std::vector<double> ours, theirs;
  for (int i = 0; i < (bench::ShortRun() ? 1 : kPeerRuns); ++i) {
    ours.push_back(ProcessMs(QStringLiteral(METAFILE_TO_PNG), {path, out}));
    theirs.push_back(ProcessMs(QStringLiteral("/usr/bin/wmf2gd"), Wmf2gdArgs(path, out, size)));
    if (ours.back() < 0 || theirs.back() < 0) {
      state.counters["whole_ratio"] = -1;
      return;
    }
  }
  state.counters["whole_ours_ms"] = Median(ours);
  state.counters["whole_wmf2gd_ms"] = Median(theirs);
  state.counters["whole_ratio"] = Median(ours) / Median(theirs);
  WholeRatios()[path] = Median(ours) / Median(theirs);
}

void BM_WholeProcess(benchmark::State& state) {
  for (auto _ : state) {
  }
  if (WholeRatios().empty()) {
    state.SkipWithError("no file that both metafile_to_png and wmf2gd convert");
    return;
  }
  std::vector<double> ratios;
  for (const auto& [file, ratio] : WholeRatios()) ratios.push_back(ratio);
  state.counters["files"] = static_cast<double>(ratios.size());
  state.counters["ratio"] = Median(ratios);  // shown by scripts/bench.sh, without a goal
  state.SetLabel(
      "whole process: metafile_to_png (start + render + PNG) over wmf2gd -t png, median "
      "over the files; the goal is on the render above each peer's start");
}

void BM_Metafile(benchmark::State& state, const QString& path) {
  for (auto _ : state) benchmark::DoNotOptimize(Render(path));
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kOurRuns; ++i) benchmark::DoNotOptimize(Render(path));
  const double ours = timer.nsecsElapsed() / 1e6 / kOurRuns;

  QFile f(path);
  f.open(QIODevice::ReadOnly);
  const QSize size = platform::Metafile::Load(f.readAll())->sizePixels();
  QTemporaryDir dir;
  const PeerTimes peers = RunPeers(path, size, dir);
  state.counters["render_ms"] = ours;
  const double convert = peers.convert.above();
  const double wmf2gd = peers.wmf2gd.above();
  state.counters["convert_ms"] = convert;
  state.counters["wmf2gd_ms"] = wmf2gd;
  state.counters["convert_trivial_ms"] = peers.convert.trivial;
  state.counters["wmf2gd_trivial_ms"] = peers.wmf2gd.trivial;
  state.counters["convert_ratio"] = convert > 0 ? convert / ours : 0;
  state.counters["wmf2gd_ratio"] = wmf2gd > 0 ? wmf2gd / ours : 0;
  const double fastestPeer = std::min(convert > 0 ? convert : 1e300, wmf2gd > 0 ? wmf2gd : 1e300);
  if (fastestPeer < 1e300)
    bench::ReportGoal(state, ours / fastestPeer, 1.0, "the faster of convert and wmf2gd, above its start");
  else
    state.SetLabel("neither convert nor wmf2gd renders this file above its trivial-file time");
  CompareWholeProcesses(state, path, size, dir);
}

void BM_NoSampleFiles(benchmark::State& state, const QString& folder) {
  state.SkipWithError(("needs the sample files in " + folder.toStdString()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // widgets, for the picture box's repaint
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
  if (!files.isEmpty())
    benchmark::RegisterBenchmark("Metafile/whole_process", BM_WholeProcess)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
