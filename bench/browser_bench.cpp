// RefreshLists, the file list's Refresh alone, and a drive switch onto the
// folder, on directories of 1,000 to 100,000 files, against a plain
// readdir-and-sort of the names the list shows (the default filter shows two
// of every three names of these folders; "*.*" all of them). Each step is a
// user action of its own: the event loop runs between steps, so every one
// reads the disk.
//
// bench_browser runs on Qt's offscreen platform; bench_browser_on_display,
// built from this file with QUORVIN_BENCH_ON_DISPLAY, runs the same on an
// Xvfb display of its own, with the program's window shown and each action
// timed until the window has been drawn anew, as a user waits for it (the
// drive switch's goal is set there).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "main_window/form1.h"
#include "platform/controls/file_list_box.h"
#include "platform/core/drives/drives.h"
#include "platform/core/profile/profile_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"
#include "support/xvfb/virtual_display.h"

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
  static Drive& Get() {
    static Drive drive;
    return drive;
  }
  // c:\nN with n files: pictures, texts and documents the default filter leaves out.
  QString Folder(int n) {
    const QString name = QStringLiteral("n%1").arg(n);
    if (made_.insert(n).second) {
      const QByteArray dir = QFile::encodeName(dir_.filePath(QStringLiteral("c/") + name));
      QDir().mkpath(QFile::decodeName(dir));
      static const char* const kinds[][2] = {{"/IMG_", ".BMP"}, {"/note", ".txt"}, {"/Data", ".doc"}};
      for (int i = 0; i < n; ++i) {
        const QByteArray number = QByteArray::number((i * 7919) % n).rightJustified(6, '0');
        const QByteArray file = dir + kinds[i % 3][0] + number + kinds[i % 3][1];
        ::close(::open(file.constData(), O_CREAT | O_WRONLY, 0644));
      }
    }
    return QStringLiteral("c:\\") + name;
  }
  QString Host(int n) const { return dir_.filePath(QStringLiteral("c/n%1").arg(n)); }
  // Maps d: onto c:\nN, so that choosing d: shows that folder.
  void MapD(int n) const {
    QFile::link(Host(n), dir_.filePath(QStringLiteral("config/quorvin/dosdevices/d:")));
  }

 private:
  QTemporaryDir dir_;
  std::set<int> made_;
};

#ifdef QUORVIN_BENCH_ON_DISPLAY
constexpr bool kOnDisplay = true;
#else
constexpr bool kOnDisplay = false;
#endif

enum class Shown { kAll, kFiltered };

// Whether the default filter lists a name: one of its extensions, in any case.
bool DefaultFilterShows(const char* name) {
  static const char* const kShown[] = {".txt", ".bmp", ".dib", ".wmf", ".ico", ".wav", ".mid", ".avi"};
  const size_t n = strlen(name);
  return n >= 4 && std::any_of(std::begin(kShown), std::end(kShown),
                               [&](const char* ext) { return strcasecmp(name + n - 4, ext) == 0; });
}

// The plain work: every name of the directory read, those shown kept, sorted.
std::vector<std::string> ReaddirAndSort(const QString& host, Shown shown = Shown::kAll) {
  std::vector<std::string> names;
  DIR* d = opendir(QFile::encodeName(host).constData());
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.' && (shown == Shown::kAll || DefaultFilterShows(e->d_name)))
      names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

double BaselineSeconds(const QString& host, Shown shown) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReaddirAndSort(host, shown));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Times one user action per iteration, with the event loop run before it as
// between two actions of the user; then undoes it, untimed. Reports the
// action's time as a ratio to a readdir-and-sort of host, beside its goal
// where it has one (scripts/bench.sh shows the pair). The goals are set for
// the 100,000-file folder, where the listing outweighs the rest of the step.
// Returns the action's mean time in seconds.
template <typename Action, typename Undo>
double TimeActions(benchmark::State& state, const QString& host, Shown shown, double goal, Action action,
                   Undo undo) {
  double seconds = 0;
  for (auto _ : state) {
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    action();
    if (kOnDisplay) QCoreApplication::processEvents();  // and the window drawn anew, as the user sees it
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    undo();
  }
  const double mean = seconds / static_cast<double>(state.iterations());
  const double ratio = mean / BaselineSeconds(host, shown);
  if (goal > 0)
    bench::ReportGoal(state, ratio, goal, "readdir + sort of the names shown");
  else
    state.counters["ratio"] = ratio;
  return mean;
}

double ListingGoal(int files) { return files >= 100000 ? 2.5 : 0; }

void BM_ReaddirAndSort(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Drive::Get().Folder(n);
  for (auto _ : state) benchmark::DoNotOptimize(ReaddirAndSort(Drive::Get().Host(n)));
}

// The program loaded on c:\, as at start-up.
struct Program {
  Program()
      : windowsDir(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/quorvin")),
        profiles(windowsDir),
        drives(windowsDir),
        settings(profiles, [this] { return drives.ProgramDirectory(); }),
        form(settings, ui, drives) {
    form.Form_Load();
    if (!kOnDisplay) return;
    form.Form.Show();  // on a display, the lists redraw as the user sees them
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  QuietUi ui;
  QString windowsDir;
  platform::ProfileFiles profiles;
  platform::Drives drives;
  SettingsStore settings;
  Form1 form;
};

void BM_RefreshLists(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QString folder = Drive::Get().Folder(n);
  Program program;
  program.form.Dir1.SetPath(folder);
  TimeActions(
      state, Drive::Get().Host(n), Shown::kFiltered, n >= 100000 ? 3.0 : 0,
      [&] { program.form.RefreshLists(); }, [] {});
  state.counters["files_listed"] = program.form.File1.ListCount();
}

void BM_FileListRefresh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QString folder = Drive::Get().Folder(n);
  platform::Drives drives(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/quorvin"));
  QWidget window;
  platform::FileListBox list(drives, &window);
  list.SetPath(folder);
  TimeActions(
      state, Drive::Get().Host(n), Shown::kAll, ListingGoal(n), [&] { list.Refresh(); }, [] {});
  state.counters["files_listed"] = list.ListCount();
}

// The user chooses drive d:, whose directory is the folder, coming from c:.
// Its goal is a time, 150 ms for 100,000 files on a display, reported as the
// time over 150 ms; offscreen it is only shown beside readdir + sort.
void BM_DriveSwitch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Drive::Get().Folder(n);
  Drive::Get().MapD(n);
  Program program;
  int listed = 0;
  const double seconds = TimeActions(
      state, Drive::Get().Host(n), Shown::kFiltered, 0,
      [&] {
        program.form.Drive1.SetDrive(QStringLiteral("d:"));
        listed = program.form.File1.ListCount();
      },
      [&] {
        QCoreApplication::processEvents();
        program.form.Drive1.SetDrive(QStringLiteral("c:"));
      });
  state.counters["files_listed"] = listed;
  if (kOnDisplay && n >= 100000) bench::ReportGoal(state, seconds * 1000 / 150, 1.0, "150 ms");
}

BENCHMARK(BM_ReaddirAndSort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileListRefresh)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshLists)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriveSwitch)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef QUORVIN_BENCH_ON_DISPLAY
  const testing_support::VirtualDisplay display;
  if (!display.ok()) {
    std::fprintf(stderr, "bench_browser_on_display: no Xvfb display\n");
    return 1;
  }
  qputenv("DISPLAY", display.name().toLatin1());
  qputenv("QT_QPA_PLATFORM", "xcb");
#else
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
