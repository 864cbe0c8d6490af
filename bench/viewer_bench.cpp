// What the viewer adds on top of Qt when it shows a file:
// - a 32767-byte Shift-JIS text: detection, decoding and the line-end
//   mapping of TextBox::SetText, against QPlainTextEdit::setPlainText of the
//   decoded text on the same widget (goal: at most 2×);
// - a 4000 × 3000 24-bit bitmap: PictureBox::LoadPicture (content check,
//   decoding limit, sizing) against loading the file into a QImage (goal: at
//   most 1.3×);
// - both again through the main window's ShowFile, as a file selection does
//   it (file reading, panes and window fitting included).
// Each benchmark times both sides in turn and reports their ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <chrono>

#include "bench_support.h"
#include "main_window/form1.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/text_box.h"
#include "platform/core/drives/drives.h"
#include "platform/core/profile/profile_file.h"
#include "platform/text/text_codec.h"
#include "platform/ui/fonts.h"
#include "platform/ui/ui_services.h"
#include "settings/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times one call of f in seconds.
template <typename F>
double Seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The goals: a text at most 2× setPlainText, a bitmap at most 1.3× QImage.
enum class Shown { kText, kBitmap };

void ReportRatio(benchmark::State& state, double ours, double baseline, Shown shown) {
  state.counters["ours_ms"] = ours * 1000 / static_cast<double>(state.iterations());
  state.counters["baseline_ms"] = baseline * 1000 / static_cast<double>(state.iterations());
  if (shown == Shown::kText)
    bench::ReportGoal(state, ours / baseline, 2.0, "QPlainTextEdit::setPlainText");
  else
    bench::ReportGoal(state, ours / baseline, 1.3, "QImage from the file");
}

// The head of a longer Shift-JIS file of Japanese prose with CR LF line
// ends, as the viewer reads it: the 32767 bytes it shows and one more, so
// that its last character is cut by the limit, not broken.
QByteArray ShiftJisText() {
  const QString line =
      QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。ｶﾀｶﾅ ABC 123\r\n");
  QByteArray bytes;
  while (bytes.size() <= platform::kMaxTextBytes)
    bytes += *platform::EncodeText(line, platform::SystemEncoding());
  return bytes.left(platform::kMaxTextBytes + 1);
}

// The 4000 × 3000 24-bit bitmap, written into dir; empty when it cannot be.
QString LargeBitmap(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("large.bmp"));
  QImage image(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
  }
  return image.save(path, "BMP") ? path : QString();
}

void BM_ShowShiftJisText(benchmark::State& state) {
  const QByteArray bytes = ShiftJisText();
  QWidget window;
  platform::TextBox box(&window);
  box.SetFont(platform::MinchoFont());
  box.Move(0, 0, 9000, 6000);
  window.show();
  auto* edit = static_cast<QPlainTextEdit*>(box.widget());
  const QString decoded = platform::DecodeText(bytes).text;
  const QString document = QString(decoded).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    ours += Seconds([&] { box.SetText(platform::DecodeText(bytes).text); });
    baseline += Seconds([&] { edit->setPlainText(document); });
  }
  ReportRatio(state, ours, baseline, Shown::kText);
}
BENCHMARK(BM_ShowShiftJisText)->Unit(benchmark::kMillisecond);

void BM_ShowLargeBitmap(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = LargeBitmap(dir);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the bitmap");
    return;
  }
  QWidget window;
  platform::PictureBox box(&window);
  box.SetAutoSize(true);
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    ours += Seconds([&] { box.LoadPicture(path); });
    baseline += Seconds([&] { benchmark::DoNotOptimize(QImage(path)); });
  }
  ReportRatio(state, ours, baseline, Shown::kBitmap);
}
BENCHMARK(BM_ShowLargeBitmap)->Unit(benchmark::kMillisecond);

// The main window on a settings folder of its own, showing host files.
struct Viewer {
  QTemporaryDir dir;
  platform::DesktopUiServices ui;
  platform::ProfileFiles profiles{dir.filePath(QStringLiteral("quorvin"))};
  platform::Drives drives{dir.filePath(QStringLiteral("quorvin"))};
  SettingsStore settings{profiles, [] { return QStringLiteral("c:"); }};
  Form1 form{settings, ui, drives};

  Viewer() {
    form.Form_Load();
    settings.AutoImageSize = 1;
    form.Form.Show();
  }
  // As a click on the file in the list does it.
  void Show(const QString& hostPath) {
    const QFileInfo info(hostPath);
    settings.CurrentFile = drives.DosPath(hostPath);
    settings.CurrentName = info.fileName();
    settings.CurrentExt = info.suffix().toLower();
    form.SizeSettled = 0;
    form.ShowFile();
  }
};

void BM_ShowFileShiftJisText(benchmark::State& state) {
  Viewer viewer;
  const QString path = viewer.dir.filePath(QStringLiteral("sjis.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(ShiftJisText()) != platform::kMaxTextBytes + 1) {
    state.SkipWithError("cannot write the text");
    return;
  }
  file.close();
  auto* edit = static_cast<QPlainTextEdit*>(viewer.form.Text1.widget());
  const QString document =
      platform::DecodeText(ShiftJisText()).text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    ours += Seconds([&] { viewer.Show(path); });
    baseline += Seconds([&] { edit->setPlainText(document); });
  }
  ReportRatio(state, ours, baseline, Shown::kText);
}
BENCHMARK(BM_ShowFileShiftJisText)->Unit(benchmark::kMillisecond);

void BM_ShowFileLargeBitmap(benchmark::State& state) {
  Viewer viewer;
  const QString path = LargeBitmap(viewer.dir);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the bitmap");
    return;
  }
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    ours += Seconds([&] { viewer.Show(path); });
    baseline += Seconds([&] { benchmark::DoNotOptimize(QImage(path)); });
  }
  ReportRatio(state, ours, baseline, Shown::kBitmap);
}
BENCHMARK(BM_ShowFileLargeBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
