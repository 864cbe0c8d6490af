// Whole-process start-up of the program against a floor: bench_floor_window,
// a minimal Qt 6 Widgets program (a QMainWindow with a QListWidget and a
// QLabel) built with the same flags. Both start on one Xvfb display, in
// interleaved runs, from three start folders: one text file, a sound first,
// and 100,000 files. Each run measures, from the start of the process:
//   mapped   the main window's MapNotify on the display;
//   settled  the last moment the main thread was busy before it stayed idle
//            for kIdleMs (it has shown what it shows);
//   memory   the resident size 2 s after start;
//   private  of that, the pages only the process holds and has written (its
//            heap, its window's image), which the kernel cannot drop; the
//            rest are pages of libraries and fonts, shared with every other
//            process that maps them.
// The settings_10mb_* figures compare the program with itself: the text
// start with a 10 MB settings file over the same start with a normal one.
// Each figure is a benchmark of its own whose time is our median and whose
// ratio is that over the floor's median, beside its goal where it has one.
// QUORVIN_STARTUP_ROUNDS sets the number of runs of each (default 7; one
// under QUORVIN_BENCH_SHORT=1).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/xvfb/virtual_display.h"

// After Qt: Xlib defines Bool and Status.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIdleMs = 300;
constexpr int kMemoryAtMs = 2000;
constexpr int kGiveUpMs = 15000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts a program with an environment and a working directory; its pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const QString& dir,
            int stdoutFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!dir.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(dir).constData());
  const int null = open("/dev/null", O_RDWR);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : null, 1);
  posix_spawn_file_actions_adddup2(&actions, null, 2);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(null);
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A virtual display and a connection to it that sees the top-level windows
// mapped there.
class VirtualDisplay {
 public:
  VirtualDisplay() : name_(xvfb_.name().toStdString()) {
    if (xvfb_.ok()) x_ = XOpenDisplay(name_.c_str());
    if (x_) XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
  }
  ~VirtualDisplay() {
    if (x_) XCloseDisplay(x_);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool ok() const { return x_ != nullptr; }
  const std::string& name() const { return name_; }

  void Drain() {
    XSync(x_, False);
    while (XPending(x_)) {
      XEvent e;
      XNextEvent(x_, &e);
    }
  }
  // Whether a top-level window was mapped, waiting at most timeoutMs.
  bool Mapped(int timeoutMs) {
    pollfd p{ConnectionNumber(x_), POLLIN, 0};
    if (!XPending(x_) && poll(&p, 1, timeoutMs) <= 0) return false;
    while (XPending(x_)) {
      XEvent e;
      XNextEvent(x_, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect) return true;
    }
    return false;
  }

 private:
  testing_support::VirtualDisplay xvfb_;
  std::string name_;
  ::Display* x_ = nullptr;
};

// The main thread's time on the processor, in ns.
long long MainThreadNs(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return -1;
  long long ns = -1;
  if (fscanf(f, "%lld", &ns) != 1) ns = -1;
  fclose(f);
  return ns;
}

// A "Name:   123 kB" line's number from a /proc file of the process.
long ProcKb(pid_t pid, const char* file, const QByteArray& name) {
  QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').front().toLong();
  return -1;
}

struct Sample {
  double mapped = -1, settled = -1;
  long residentKb = -1;
  long privateKb = -1;
};

Sample Run(VirtualDisplay& display, const std::string& binary, const QString& dir,
           const QString& configHome) {
  display.Drain();
  std::vector<std::string> env = {
      "DISPLAY=" + display.name(), "XDG_CONFIG_HOME=" + QFile::encodeName(configHome).toStdString(),
      "HOME=" + QFile::encodeName(configHome).toStdString(), "PATH=/usr/bin:/bin"};
  if (const char* runtime = getenv("XDG_RUNTIME_DIR"))
    env.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
  Sample s;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn({binary}, env, dir);
  if (pid < 0) return s;
  long long lastNs = 0;
  double lastBusy = 0, lastSample = 0;
  for (double now = 0; now < kGiveUpMs; now = MsSince(start)) {
    if (s.mapped < 0 && display.Mapped(1)) s.mapped = MsSince(start);
    if (s.mapped < 0) continue;
    usleep(1000);
    now = MsSince(start);
    const long long ns = MainThreadNs(pid);
    if (ns < 0) break;  // ended
    // Busy when the thread ran a fifth of the time since the last look.
    if (static_cast<double>(ns - lastNs) > (now - lastSample) * 1e6 / 5) lastBusy = now;
    lastNs = ns;
    lastSample = now;
    if (s.residentKb < 0 && now >= kMemoryAtMs) {
      s.residentKb = ProcKb(pid, "status", "VmRSS:");
      s.privateKb = ProcKb(pid, "smaps_rollup", "Private_Dirty:");
    }
    if (s.settled < 0 && now - lastBusy >= kIdleMs) s.settled = std::max(lastBusy, s.mapped);
    if (s.settled >= 0 && s.residentKb >= 0) break;
  }
  Stop(pid);
  return s;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One second of silent 8 kHz mono PCM.
QByteArray SilentWav() {
  const quint32 samples = 8000;
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
      << quint16(8);
  out.writeRawData("data", 4);
  out << samples;
  wav.append(QByteArray(samples, char(0x80)));
  return wav;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

struct Scenario {
  QString dir;
  const char* mappedName;
  const char* settledName;
  double settledGoal;
  const char* memoryName;
  double memoryGoal;
  const char* privateName;
};

std::vector<Scenario> MakeScenarios(const QTemporaryDir& root) {
  const QString text = root.filePath(QStringLiteral("text"));
  const QString sound = root.filePath(QStringLiteral("sound"));
  const QString many = root.filePath(QStringLiteral("files100k"));
  for (const QString& d : {text, sound, many}) QDir().mkpath(d);
  QByteArray lines;
  for (int i = 0; i < 200; ++i)
    lines += "A line of the text file shown first, number " + QByteArray::number(i) + "\r\n";
  Write(text + QStringLiteral("/readme.txt"), lines);
  Write(sound + QStringLiteral("/a.wav"), SilentWav());
  Write(sound + QStringLiteral("/b.txt"), lines);
  static const char* const kinds[][2] = {{"/IMG_", ".BMP"}, {"/note", ".txt"}, {"/Data", ".doc"}};
  for (int i = 0; i < 100000; ++i) {
    const QByteArray number = QByteArray::number((i * 7919) % 100000).rightJustified(6, '0');
    const QByteArray file = QFile::encodeName(many) + kinds[i % 3][0] + number + kinds[i % 3][1];
    close(open(file.constData(), O_CREAT | O_WRONLY, 0644));
  }
  return {
      {text, "text/window_mapped", "text/shown_and_settled", 0, "text/memory_at_2s", 1.0,
       "text/private_memory_at_2s"},
      {sound, "sound_first/window_mapped", "sound_first/shown_and_settled", 0, "sound_first/memory_at_2s", 0,
       "sound_first/private_memory_at_2s"},
      {many, "files_100k/window_mapped", "files_100k/shown_and_settled", 0.4, "files_100k/memory_at_2s", 0,
       "files_100k/private_memory_at_2s"},
  };
}

struct Figure {
  const char* name;
  double ours, floor;  // ms or MB
  double goal;         // 0: none
  const char* label = "vs a minimal Qt 6 window";
};

// A settings file as the program writes it: its 29 keys.
QByteArray NormalSettings() {
  QByteArray ini =
      "[Main]\r\nPosL=0,0,9600,7200\r\nPosM=0,0,7200,5400\r\nPosS=0,0,4800,3600\r\n"
      "AutoImageSize=0\r\nEditor=\r\n[Dir]\r\n";
  for (int i = 0; i < 10; ++i) ini += "Dir" + QByteArray::number(i) + "=c:\\\r\n";
  ini += "[Cap]\r\n";
  for (int i = 0; i < 10; ++i) ini += "Cap" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
  return ini + "[Pattern]\r\nPattern=*.txt;*.bmp;*.wav\r\nAll=0\r\n[Auto]\r\nInterval=10\r\nMciFirst=0\r\n";
}

// The start on the text folder with a 10 MB Quorvin.INI (junk lines, random
// bytes) against the same start with a normal one; the goal is 1.3 times the
// normal start plus 100 ms, given as a ratio over the normal start.
void MeasureLargeSettings(VirtualDisplay& display, int rounds, const QTemporaryDir& root, const QString& dir,
                          std::vector<Figure>& figures) {
  QByteArray junk;
  for (int i = 0; junk.size() < 10 << 20; ++i)
    junk += "junk line " + QByteArray::number(i) + " of the file\r\n";
  QByteArray random(10 << 20, Qt::Uninitialized);
  QFile urandom(QStringLiteral("/dev/urandom"));
  if (urandom.open(QIODevice::ReadOnly)) random = urandom.read(10 << 20);
  const QByteArray files[] = {NormalSettings(), NormalSettings() + junk, random};
  QString configs[3];
  for (int k = 0; k < 3; ++k) {
    configs[k] = root.filePath(QStringLiteral("settings%1").arg(k));
    QDir().mkpath(configs[k] + QStringLiteral("/quorvin"));
    Write(configs[k] + QStringLiteral("/quorvin/Quorvin.INI"), files[k]);
  }
  std::vector<double> mapped[3], settled[3];
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 3; ++k) {
      const int which = (r + k) % 3;
      const Sample s = Run(display, QUORVIN_BINARY, dir, configs[which]);
      mapped[which].push_back(s.mapped);
      settled[which].push_back(s.settled);
    }
  }
  const char* const names[][2] = {
      {"settings_10mb_junk/window_mapped", "settings_10mb_junk/shown_and_settled"},
      {"settings_10mb_random/window_mapped", "settings_10mb_random/shown_and_settled"}};
  for (int k = 1; k < 3; ++k) {
    const double normalMapped = Median(mapped[0]), normalSettled = Median(settled[0]);
    const char* label = "vs the same start with a normal settings file";
    figures.push_back({names[k - 1][0], Median(mapped[k]), normalMapped, 1.3 + 100 / normalMapped, label});
    figures.push_back({names[k - 1][1], Median(settled[k]), normalSettled, 1.3 + 100 / normalSettled, label});
  }
}

// Every figure, from runs made once for the whole program.
std::vector<Figure> Measure() {
  const QByteArray roundsSet = qgetenv("QUORVIN_STARTUP_ROUNDS");
  const int rounds = qEnvironmentVariable("QUORVIN_BENCH_SHORT") == QLatin1String("1") ? 1
                     : roundsSet.isEmpty()                                             ? 7
                                           : std::max(1, roundsSet.toInt());
  VirtualDisplay display;
  if (!display.ok()) return {};
  QTemporaryDir root;
  const QString config = root.filePath(QStringLiteral("config"));
  QDir().mkpath(config);
  const std::vector<Scenario> scenarios = MakeScenarios(root);
  const std::string ours = QUORVIN_BINARY, floor = FLOOR_BINARY;
  // A first start of each fills the caches (fonts, GStreamer's registry).
  for (const std::string& binary : {ours, floor}) Run(display, binary, scenarios[1].dir, config);

  std::vector<Figure> figures;
  for (const Scenario& scenario : scenarios) {
    std::vector<double> mapped[2], settled[2], memory[2], privateMemory[2];
    for (int r = 0; r < rounds; ++r) {
      for (int k = 0; k < 2; ++k) {
        const int which = (r + k) % 2;  // 0 ours, 1 floor; the order alternates
        const Sample s = Run(display, which == 0 ? ours : floor, scenario.dir, config);
        mapped[which].push_back(s.mapped);
        settled[which].push_back(s.settled);
        memory[which].push_back(static_cast<double>(s.residentKb) / 1024);
        privateMemory[which].push_back(static_cast<double>(s.privateKb) / 1024);
      }
    }
    figures.push_back({scenario.mappedName, Median(mapped[0]), Median(mapped[1]), 1.2});
    figures.push_back({scenario.settledName, Median(settled[0]), Median(settled[1]), scenario.settledGoal});
    figures.push_back({scenario.memoryName, Median(memory[0]), Median(memory[1]), scenario.memoryGoal});
    figures.push_back({scenario.privateName, Median(privateMemory[0]), Median(privateMemory[1]), 0});
  }
  MeasureLargeSettings(display, rounds, root, scenarios[0].dir, figures);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<Figure> figures = Measure();
  if (figures.empty()) {
    std::fprintf(stderr, "bench_startup: no Xvfb display\n");
    return 1;
  }
  for (const Figure& f : figures) {
    benchmark::RegisterBenchmark(f.name,
                                 [f](benchmark::State& state) {
                                   for (auto _ : state)
                                     state.SetIterationTime(f.ours / 1000);  // MB show as ms
                                   state.counters["ours"] = f.ours;
                                   state.counters["floor"] = f.floor;
                                   state.counters["ratio"] = f.floor > 0 ? f.ours / f.floor : -1;
                                   if (f.goal > 0) state.counters["goal"] = f.goal;
                                   state.SetLabel(f.label);
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
