// Memory over a long media slide show: the main window's automatic mode
// ("⇔", repeating) steps every 0.1 s through a folder of the corpus's media
// files (sounds, MIDI, videos), with "MCI時間優先" on, so that every step cuts
// the file playing off as a user's long slide show does. It prints the
// resident size after the first full pass and then every minute, and ends
// with the growth from the first pass to the end; the exit status is 0 when
// that stays within 50 MB.
//
// Usage: slideshow_memory [MINUTES [all|wav|midi|avi]] (default 10, all);
// run by scripts/slideshow_memory.sh.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "bench_support.h"
#include "main_window/form1.h"
#include "platform/core/drives.h"
#include "platform/core/malloc_arenas.h"
#include "platform/core/profile_file.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

constexpr double kGoalMb = 50;

double ResidentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  return -1;
}

// The corpus's media files of the kind asked for, copied into folder under
// names of their own; their number.
int CopyMedia(const QString& kind, const QString& folder) {
  int count = 0;
  QDirIterator it(bench::CorpusPath(QStringLiteral("media")), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo file(it.next());
    const QString ext = file.suffix().toLower();
    const bool wanted =
        kind == QLatin1String("all") || ext == kind || (kind == QLatin1String("midi") && ext == "mid");
    if (!wanted || (ext != "wav" && ext != "mid" && ext != "avi")) continue;
    QFile::copy(
        file.filePath(),
        QStringLiteral("%1/%2_%3").arg(folder).arg(count++, 3, 10, QLatin1Char('0')).arg(file.fileName()));
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  platform::BoundMallocArenas();  // as the program does
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 10;
  const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("all");

  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("media"));
  QDir().mkpath(folder);
  const int files = CopyMedia(kind, folder);
  if (files == 0) {
    std::fprintf(stderr, "slideshow_memory: no %s files in the corpus\n", qPrintable(kind));
    return 2;
  }
  QDir::setCurrent(folder);

  platform::DesktopUiServices ui;
  platform::ProfileFiles profiles{dir.filePath(QStringLiteral("quorvin"))};
  platform::Drives drives{dir.filePath(QStringLiteral("quorvin"))};
  SettingsStore settings{profiles, [] { return QStringLiteral("c:"); }};
  Form1 form{settings, ui, drives};
  form.Form_Load();
  settings.FilterPattern = QStringLiteral("*.wav;*.mid;*.avi");
  form.File1.SetPattern(settings.FilterPattern);
  settings.AutoInterval = 1;
  settings.MciTimeFirst = 1;
  form.ApplyAutoInterval();
  form.Form.Show();
  std::printf("%d %s files, one step every 0.1 s, for %.1f minutes\n", files, qPrintable(kind), minutes);
  std::fflush(stdout);

  QElapsedTimer clock;
  clock.start();
  form.Command7_Click(1);  // "⇔"
  double afterFirstPass = -1;
  int steps = 0;
  int lastIndex = form.File1.ListIndex();
  int nextMinute = 1;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const int index = form.File1.ListIndex();
    if (index != lastIndex) ++steps;
    if (afterFirstPass < 0 && index < lastIndex) {
      afterFirstPass = ResidentMb();
      std::printf("after the first pass (%.1f s): %.1f MB\n", clock.elapsed() / 1000.0, afterFirstPass);
      std::fflush(stdout);
    }
    lastIndex = index;
    const double elapsedMin = clock.elapsed() / 60000.0;
    if (elapsedMin >= nextMinute && nextMinute <= minutes) {
      std::printf("after %d min: %.1f MB (%d steps)\n", nextMinute, ResidentMb(), steps);
      std::fflush(stdout);
      ++nextMinute;
    }
    if (elapsedMin >= minutes) app.quit();
  });
  watch.start(20);
  app.exec();
  form.Command7_Click(1);  // stops
  const double end = ResidentMb();
  const double growth = end - afterFirstPass;
  std::printf("end (%.1f min, %d steps): %.1f MB, %+.1f MB since the first pass (goal: within %.0f MB)\n",
              clock.elapsed() / 60000.0, steps, end, growth, kGoalMb);
  return afterFirstPass > 0 && growth <= kGoalMb ? 0 : 1;
}
