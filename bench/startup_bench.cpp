// Whole-process start-up of the program against a floor: startup_floor_window,
// a minimal Qt 6 Widgets program (a QMainWindow with a QListWidget and a
// QLabel showing one file of its folder) built with the same flags. Both
// start on one Xvfb display, in interleaved runs. Each run measures, from the
// start of the process:
//   mapped   the main window's MapNotify on the display;
//   settled  the last moment the main thread was busy before it stayed idle
//            for kIdleMs (it has shown what it shows);
//   memory   the resident size 2 s after start, and once settled;
//   private  of the first, the pages only the process holds and has written
//            (its heap, its window's image), which the kernel cannot drop;
//            the rest are pages of libraries and fonts, shared with every
//            other process that maps them.
// Start folders: one text file and a sound first, each against the floor on
// the same folder; then folders of 1,000 to 1,000,000 files (two of three
// shown by the default filter): the window mapped against the floor on the
// one-text folder, the listing part against a bare readdir + sort of the
// names shown, and the memory a file (these two with goals from 100,000
// files, where the folder outweighs a start's noise). The settings_10mb_*
// figures compare the program with itself: the text start with a 10 MB
// settings file over the same start with a normal one. Each figure is a
// benchmark of its own whose time is our median, with the ratio beside its
// goal where it has one.
// QUORVIN_STARTUP_ROUNDS sets the number of runs of each (default 7; one
// under QUORVIN_BENCH_SHORT=1), QUORVIN_STARTUP_FOLDERS the folder sizes.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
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
#include <cstring>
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
  long residentKb = -1;         // 2 s after start
  long privateKb = -1;          // of that, private and written
  long settledResidentKb = -1;  // once settled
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
    if (s.settled < 0 && now - lastBusy >= kIdleMs) {
      s.settled = std::max(lastBusy, s.mapped);
      s.settledResidentKb = ProcKb(pid, "status", "VmRSS:");
    }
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

// A folder of n files: pictures and texts the default filter lists, and
// documents it leaves out (two of every three names are shown).
void MakeFiles(const QString& dir, int n) {
  QDir().mkpath(dir);
  static const char* const kinds[][2] = {{"/IMG_", ".BMP"}, {"/note", ".txt"}, {"/Data", ".doc"}};
  const QByteArray host = QFile::encodeName(dir);
  for (int i = 0; i < n; ++i) {
    const QByteArray number = QByteArray::number((i * 7919LL) % n).rightJustified(7, '0');
    const QByteArray file = host + kinds[i % 3][0] + number + kinds[i % 3][1];
    close(open(file.constData(), O_CREAT | O_WRONLY, 0644));
  }
}

// The bare work of listing a folder: every name read, those of the default
// filter's extensions kept (what the file list shows), sorted bytewise.
double ReaddirAndSortMs(const QString& dir) {
  static const char* const shown[] = {".txt", ".bmp", ".dib", ".wmf", ".ico", ".wav", ".mid", ".avi"};
  const Clock::time_point start = Clock::now();
  std::vector<std::string> names;
  if (DIR* d = opendir(QFile::encodeName(dir).constData())) {
    while (const dirent* e = readdir(d)) {
      const size_t n = strlen(e->d_name);
      if (e->d_name[0] == '.' || n < 4) continue;
      for (const char* ext : shown)
        if (strcasecmp(e->d_name + n - 4, ext) == 0) {
          names.emplace_back(e->d_name, n);
          break;
        }
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return MsSince(start);
}

struct Figure {
  std::string name;
  double ours, floor;  // ms, MB or bytes
  double goal;         // 0: none
  std::string against;
};

// The one-text folder against the floor started on it, and its memory.
void MeasureText(VirtualDisplay& display, const QString& dir, const QString& config, int rounds,
                 const char* prefix, double mappedGoal, double memoryGoal, std::vector<Figure>& figures) {
  const std::string ours = QUORVIN_BINARY, floor = FLOOR_BINARY;
  std::vector<double> mapped[2], settled[2], memory[2], privateMemory[2];
  for (int i = 0; i < rounds; ++i) {
    for (int k = 0; k < 2; ++k) {
      const int which = (i + k) % 2;  // 0 ours, 1 floor; the order alternates
      const Sample s = Run(display, which == 0 ? ours : floor, dir, config);
      mapped[which].push_back(s.mapped);
      settled[which].push_back(s.settled);
      memory[which].push_back(static_cast<double>(s.residentKb) / 1024);
      privateMemory[which].push_back(static_cast<double>(s.privateKb) / 1024);
    }
  }
  const std::string p = prefix;
  const std::string floorName = "a minimal Qt 6 window on the same folder";
  figures.push_back({p + "/window_mapped", Median(mapped[0]), Median(mapped[1]), mappedGoal, floorName});
  figures.push_back({p + "/shown_and_settled", Median(settled[0]), Median(settled[1]), 0, floorName});
  figures.push_back({p + "/memory_at_2s", Median(memory[0]), Median(memory[1]), memoryGoal, floorName});
  figures.push_back(
      {p + "/private_memory_at_2s", Median(privateMemory[0]), Median(privateMemory[1]), 0, floorName});
}

// A folder of n files. Each round runs, interleaved: the program on the
// folder, the floor on the one-file folder, the program on the one-file
// folder, and a bare readdir + sort of the folder's shown names. The window
// mapped goes against the floor's on the one-file folder; the listing part
// (settled in the folder minus settled in the one-file folder) against the
// readdir + sort; the resident size once settled, above the program's on an
// empty folder, is given in bytes a file.
void MeasureFolder(VirtualDisplay& display, int n, const QString& dir, const QString& oneFile,
                   const QString& empty, const QString& config, int rounds, std::vector<Figure>& figures) {
  const std::string ours = QUORVIN_BINARY, floor = FLOOR_BINARY;
  std::vector<double> mapped, floorMapped, listing, bare, settled, perFile;
  for (int i = 0; i < rounds; ++i) {
    const Sample big = Run(display, ours, dir, config);
    const Sample floorOne = Run(display, floor, oneFile, config);
    const Sample one = Run(display, ours, oneFile, config);
    const Sample none = Run(display, ours, empty, config);
    bare.push_back(ReaddirAndSortMs(dir));
    mapped.push_back(big.mapped);
    floorMapped.push_back(floorOne.mapped);
    settled.push_back(big.settled);
    listing.push_back(big.settled - one.settled);
    perFile.push_back(static_cast<double>(big.settledResidentKb - none.settledResidentKb) * 1024 / n);
  }
  const std::string p =
      "files_" + (n >= 1000000 ? std::to_string(n / 1000000) + "M" : std::to_string(n / 1000) + "k");
  const double listingGoal = n >= 100000 ? 1.5 : 0;
  figures.push_back({p + "/window_mapped", Median(mapped), Median(floorMapped), 1.2,
                     "a minimal Qt 6 window on a one-file folder"});
  figures.push_back({p + "/shown_and_settled", Median(settled), Median(floorMapped), 0,
                     "(settled; the floor's window mapped on a one-file folder beside it)"});
  figures.push_back({p + "/listing_part", Median(listing), Median(bare), listingGoal,
                     "readdir + sort of the names shown, in-process (listing part: settled here minus "
                     "settled on a one-file folder)"});
  figures.push_back({p + "/bytes_a_file_above_empty", Median(perFile), 120, listingGoal > 0 ? 1.0 : 0,
                     "120 bytes a file (resident once settled, above the program on an empty folder)"});
}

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
    const std::string against = "the same start with a normal settings file";
    figures.push_back({names[k - 1][0], Median(mapped[k]), normalMapped, 1.3 + 100 / normalMapped, against});
    figures.push_back(
        {names[k - 1][1], Median(settled[k]), normalSettled, 1.3 + 100 / normalSettled, against});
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
  const QString text = root.filePath(QStringLiteral("text"));
  const QString sound = root.filePath(QStringLiteral("sound"));
  const QString empty = root.filePath(QStringLiteral("empty"));
  for (const QString& d : {text, sound, empty}) QDir().mkpath(d);
  QByteArray lines;
  for (int i = 0; i < 200; ++i)
    lines += "A line of the text file shown first, number " + QByteArray::number(i) + "\r\n";
  Write(text + QStringLiteral("/readme.txt"), lines);
  Write(sound + QStringLiteral("/a.wav"), SilentWav());
  Write(sound + QStringLiteral("/b.txt"), lines);
  // QUORVIN_STARTUP_FOLDERS: the folder sizes, as "1000,1000000" (default
  // 1,000 to 1,000,000 files; under --short 1,000 and 100,000).
  std::vector<int> sizes = qEnvironmentVariable("QUORVIN_BENCH_SHORT") == QLatin1String("1")
                               ? std::vector<int>{1000, 100000}
                               : std::vector<int>{1000, 10000, 100000, 1000000};
  if (const QString set = qEnvironmentVariable("QUORVIN_STARTUP_FOLDERS"); !set.isEmpty()) {
    sizes.clear();
    for (const QString& n : set.split(QLatin1Char(','))) sizes.push_back(n.toInt());
  }

  const std::string ours = QUORVIN_BINARY, floor = FLOOR_BINARY;
  // A first start of each fills the caches (fonts, GStreamer's registry).
  for (const std::string& binary : {ours, floor}) Run(display, binary, sound, config);

  std::vector<Figure> figures;
  MeasureText(display, text, config, rounds, "text", 1.1, 1.0, figures);
  MeasureText(display, sound, config, rounds, "sound_first", 1.2, 0, figures);
  for (int n : sizes) {
    const QString dir = root.filePath(QStringLiteral("files%1").arg(n));
    MakeFiles(dir, n);
    MeasureFolder(display, n, dir, text, empty, config, rounds, figures);
    QDir(dir).removeRecursively();
  }
  MeasureLargeSettings(display, rounds, root, text, figures);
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
    benchmark::RegisterBenchmark(f.name.c_str(),
                                 [f](benchmark::State& state) {
                                   for (auto _ : state)
                                     state.SetIterationTime(f.ours / 1000);  // MB show as ms
                                   state.counters["ours"] = f.ours;
                                   state.counters["floor"] = f.floor;
                                   state.counters["ratio"] = f.floor > 0 ? f.ours / f.floor : -1;
                                   if (f.goal > 0) state.counters["goal"] = f.goal;
                                   state.SetLabel("vs " + f.against);
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
