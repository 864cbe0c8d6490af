// "Cp" of a 1 GB file (64 MB under QUORVIN_BENCH_SHORT=1) into the same
// folder, against two baselines measured in the same run, in interleaved
// rounds so that the disk and the page cache treat each alike:
//   cp + sync   coreutils `cp SRC DST` then `sync DST` (the copy on the disk,
//               as ours is when it returns: it syncs the file);
//   loop        a 64 KB read/write loop with an fsync, as "Cp" copied before.
// BM_CopyTime's ratio is our median wall time over that of cp + sync (goal
// 1.0); BM_CopyCpu's is our median CPU time (user + system) over the loop's
// (goal 1.0: less CPU than the loop). Each pair is measured with the source
// in the page cache ("cached") and dropped from it before every copy
// ("cold"). The label names how the copy went
// (copy_file_range in the kernel, or shared extents on file systems that
// have them, or written past the page cache). The folder is $QUORVIN_COPY_BENCH_DIR, else a temporary one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/core/files/file_copy.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Cost {
  double wallMs = 0;
  double cpuMs = 0;
};

double CpuMs(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

template <typename Work>
Cost Measure(int who, Work work) {
  const double cpu = CpuMs(who);
  const auto start = Clock::now();
  work();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs(who) - cpu};
}

void Run(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return;
  int status = 0;
  ::waitpid(pid, &status, 0);
}

void OldLoop(const QByteArray& from, const QByteArray& to) {
  const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::array<char, 1 << 16> buffer{};
  for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;)
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::write(out, buffer.data() + put, static_cast<size_t>(got - put));
      if (n <= 0) break;
      put += n;
    }
  ::fsync(out);
  ::close(in);
  ::close(out);
}

void DropFromCache(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figures {
  Cost ours, cp, loop;
  const char* method = "";
};

// cold: the source is dropped from the page cache before each copy, as a
// large file that was not read lately is.
Figures MeasureCopies(bool cold) {
  {
    const QString chosen = qEnvironmentVariable("QUORVIN_COPY_BENCH_DIR");
    QTemporaryDir temp(chosen.isEmpty() ? QDir::tempPath() + "/copy-bench-XXXXXX"
                                        : chosen + "/copy-bench-XXXXXX");
    const QString src = temp.filePath("src.bin");
    {
      QFile f(src);
      f.open(QIODevice::WriteOnly);
      QByteArray block(1 << 20, '\0');
      for (int i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + (i >> 9));
      const int megabytes = bench::ShortRun() ? 64 : 1024;
      for (int i = 0; i < megabytes; ++i) f.write(block);
      f.flush();
      ::fsync(f.handle());
    }
    const QByteArray from = QFile::encodeName(src);
    const QByteArray to = QFile::encodeName(temp.filePath("dst.bin"));
    std::vector<double> oursWall, oursCpu, cpWall, loopCpu, loopWall, cpCpu;
    const char* method = "";
    const auto ours = [&] {
      const Cost cost = Measure(RUSAGE_SELF, [&] {
        platform::FileCopy copy(src, temp.filePath("dst.bin"));
        const std::atomic<bool> never{false};
        std::atomic<qint64> copied{0};
        copy.CopyBytes(never, copied);
        copy.Finish([] { return true; });
        switch (copy.method()) {
          case platform::FileCopy::Method::kReflink:
            method = "shared extents";
            break;
          case platform::FileCopy::Method::kDirect:
            method = "direct writes";
            break;
          case platform::FileCopy::Method::kKernel:
            method = "copy_file_range";
            break;
          default:
            method = "read/write";
            break;
        }
      });
      oursWall.push_back(cost.wallMs);
      oursCpu.push_back(cost.cpuMs);
    };
    const auto cp = [&] {
      const Cost cost = Measure(RUSAGE_CHILDREN, [&] {
        Run({"cp", from.toStdString(), to.toStdString()});
        Run({"sync", to.toStdString()});
      });
      cpWall.push_back(cost.wallMs);
      cpCpu.push_back(cost.cpuMs);
    };
    const auto loop = [&] {
      const Cost cost = Measure(RUSAGE_SELF, [&] { OldLoop(from, to); });
      loopWall.push_back(cost.wallMs);
      loopCpu.push_back(cost.cpuMs);
    };
    const std::function<void()> kinds[] = {ours, cp, loop};
    const int rounds = bench::ShortRun() ? 1 : 7;
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < 3; ++k) {  // each kind first in turn
        if (cold) DropFromCache(from);
        kinds[(round + k) % 3]();
        ::unlink(to.constData());
      }
    }
    return Figures{{Median(oursWall), Median(oursCpu)},
                   {Median(cpWall), Median(cpCpu)},
                   {Median(loopWall), Median(loopCpu)},
                   method};
  }
}

const Figures& Measured(bool cold) {
  static const Figures warm = MeasureCopies(false);
  static const Figures dropped = MeasureCopies(true);
  return cold ? dropped : warm;
}

void BM_CopyTime(benchmark::State& state, bool cold) {
  const Figures& f = Measured(cold);
  for (auto _ : state) state.SetIterationTime(f.ours.wallMs / 1000.0);
  state.counters["cp_sync_ms"] = f.cp.wallMs;
  state.counters["loop_ms"] = f.loop.wallMs;
  bench::ReportGoal(state, f.ours.wallMs / f.cp.wallMs, 1.0, std::string("cp + sync; ") + f.method);
}

void BM_CopyCpu(benchmark::State& state, bool cold) {
  const Figures& f = Measured(cold);
  for (auto _ : state) state.SetIterationTime(f.ours.cpuMs / 1000.0);
  state.counters["loop_cpu_ms"] = f.loop.cpuMs;
  state.counters["cp_cpu_ms"] = f.cp.cpuMs;
  bench::ReportGoal(state, f.ours.cpuMs / std::max(f.loop.cpuMs, 0.001), 1.0, "a 64 KB read/write loop, CPU");
}

BENCHMARK_CAPTURE(BM_CopyTime, cached, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyCpu, cached, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyTime, cold, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyCpu, cold, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
