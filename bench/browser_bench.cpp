// RefreshLists, and the file list's Refresh alone, on directories of 1,000 to
// 100,000 files, against a plain readdir-and-sort of the same directory.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "main_window/form1.h"
#include "platform/controls/file_list_box.h"
#include "platform/core/drives.h"
#include "platform/core/profile_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

class QuietUi : public platform::UiServices {
 public:
  int MsgBox(const QString&, int, const QString&) override { return platform::kIdOk; }
  void Beep() override {}
  std::optional<QString> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
};

// One temporary drive c: holding a folder of n files per size; the program's
// settings folder points into it. Files are made once for the whole run.
class Drive {
 public:
  Drive() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    QDir().mkpath(dir_.filePath(QStringLiteral("config/quorvin/dosdevices")));
    QDir().mkpath(dir_.filePath(QStringLiteral("c")));
    QFile::link(dir_.filePath(QStringLiteral("c")),
                dir_.filePath(QStringLiteral("config/quorvin/dosdevices/c:")));
  }
  // Built on first use and destroyed at exit, when QTemporaryDir deletes the files.
  static Drive& Get() {
    static Drive drive;
    return drive;
  }
  // c:\nN with n files: pictures, texts and documents the default filter leaves out.
  QString Folder(int n) {
    const QString name = QStringLiteral("n%1").arg(n);
    // insert reports false for a size already made, so later calls only return the path.
    if (made_.insert(n).second) {
      const QByteArray dir = QFile::encodeName(dir_.filePath(QStringLiteral("c/") + name));
      QDir().mkpath(QFile::decodeName(dir));
      static const char* const kinds[][2] = {{"/IMG_", ".BMP"}, {"/note", ".txt"}, {"/Data", ".doc"}};
      for (int i = 0; i < n; ++i) {
        // 7919 is prime and shares no factor with the sizes used, so the n numbers are all
        // different but created out of order, leaving the sort real work. With n = 1000, i = 1
        // gives 919, hence note000919.txt. The product fits an int up to n of about 271,000.
        const QByteArray number = QByteArray::number((i * 7919) % n).rightJustified(6, '0');
        const QByteArray file = dir + kinds[i % 3][0] + number + kinds[i % 3][1];
        ::close(::open(file.constData(), O_CREAT | O_WRONLY, 0644));
      }
    }
    return QStringLiteral("c:\\") + name;
  }
  // Only builds the path; Folder(n) must have run for the directory to exist.
  QString Host(int n) const { return dir_.filePath(QStringLiteral("c/n%1").arg(n)); }

 private:
  QTemporaryDir dir_;
  std::set<int> made_;
};

// The plain work: every name of the directory, sorted.
std::vector<std::string> ReaddirAndSort(const QString& host) {
  std::vector<std::string> names;
  DIR* d = opendir(QFile::encodeName(host).constData());
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The fastest of five scans, so that a passing load on the machine does not inflate the baseline.
double BaselineSeconds(const QString& host) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReaddirAndSort(host));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// `seconds` is the total over all iterations: 0.6 s in 10 iterations against a 0.02 s baseline
// gives 0.06 / 0.02 = 3.
void ReportRatio(benchmark::State& state, double seconds, const QString& host, double goal) {
  bench::ReportGoal(state, seconds / static_cast<double>(state.iterations()) / BaselineSeconds(host), goal,
                    "readdir + sort");
}

void BM_ReaddirAndSort(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Drive::Get().Folder(n);
  for (auto _ : state) benchmark::DoNotOptimize(ReaddirAndSort(Drive::Get().Host(n)));
}

void BM_RefreshLists(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QString folder = Drive::Get().Folder(n);
  QuietUi ui;
  const QString windowsDir = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/quorvin");
  platform::ProfileFiles profiles(windowsDir);
  platform::Drives drives(windowsDir);
  // The lambda holds `drives` by reference, so `drives` is declared first and outlives the
  // settings and the form.
  SettingsStore settings(profiles, [&] { return drives.ProgramDirectory(); });
  Form1 form(settings, ui, drives);
  form.Form_Load();
  form.Dir1.SetPath(folder);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    form.RefreshLists();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Shows how much the filter let through: with the .doc third left out, 1,000 files give 667.
  state.counters["files_listed"] = form.File1.ListCount();
  ReportRatio(state, seconds, Drive::Get().Host(n), 3.0);
}

void BM_FileListRefresh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QString folder = Drive::Get().Folder(n);
  platform::Drives drives(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/quorvin"));
  // Declared before the list that takes it as parent, so the list is destroyed first.
  QWidget window;
  platform::FileListBox list(drives, &window);
  list.SetPath(folder);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    list.Refresh();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportRatio(state, seconds, Drive::Get().Host(n), 2.5);
}

BENCHMARK(BM_ReaddirAndSort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileListRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshLists)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin when constructed; offscreen needs
  // no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
