#pragma once

// What every benchmark shares with scripts/bench.sh, which runs each bench_*
// program and prints each result beside its goal without knowing them.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <string>

namespace bench {

// A result: `ratio` is our time over a baseline measured in the same run,
// `goal` the ratio it should stay within, and the label names the baseline.
inline void ReportGoal(benchmark::State& state, double ratio, double goal, const std::string& baseline) {
  state.counters["ratio"] = ratio;
  state.counters["goal"] = goal;
  state.SetLabel("vs " + baseline);
}

// `scripts/bench.sh --short` (QUORVIN_BENCH_SHORT=1): one pass to show that the
// benchmark still runs; work a benchmark repeats on its own is done once.
inline bool ShortRun() { return qEnvironmentVariable("QUORVIN_BENCH_SHORT") == QLatin1String("1"); }

// The sample files: $QUORVIN_CORPUS_DIR, else the folder the build was
// configured with.
inline QString CorpusPath(const QString& relative) {
  const QString chosen = qEnvironmentVariable("QUORVIN_CORPUS_DIR");
  return QDir(chosen.isEmpty() ? QStringLiteral(QUORVIN_CORPUS_DIR) : chosen).filePath(relative);
}

}  // namespace bench
