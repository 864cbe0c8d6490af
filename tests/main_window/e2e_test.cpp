// End to end: the built program on a virtual display of its own, driven with
// xdotool as a user would, judged by the window it shows and the settings
// file it writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "platform/core/twips.h"
#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "x_close.h"

namespace {

using testing_support::ProgramFiles;

// Xvfb on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    xvfb_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QDeadlineTimer deadline(10000);
    while (!xvfb_.canReadLine() && !deadline.hasExpired()) xvfb_.waitForReadyRead(100);
    name_ = QStringLiteral(":") + QString::fromLatin1(xvfb_.readLine().trimmed());
  }
  ~VirtualDisplay() {
    xvfb_.terminate();
    xvfb_.waitForFinished(3000);
  }
  QString name() const { return name_; }
  bool ok() const { return name_.size() > 1; }

 private:
  QProcess xvfb_;
  QString name_;
};

struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// Where a user clicks: the centres of the buttons and menu titles, in window
// coordinates, taken from the same form laid out in this process with the
// program's interface font.
struct Targets {
  QPoint L, M, S, Sv, fileMenu;
};

Targets MeasureTargets() {
  ProgramFiles files;
  testing_support::ProgramSession run(files);
  const QWidget* window = run.form.Form.widget();
  auto centre = [&](const platform::CommandButton& b) {
    return b.widget()->mapTo(window, b.widget()->rect().center());
  };
  const QMenuBar* bar = run.form.Form.menuBar();
  return {centre(run.form.Command8[0]), centre(run.form.Command8[1]), centre(run.form.Command8[2]),
          centre(run.form.Command9), bar->mapTo(window, bar->actionGeometry(bar->actions()[0]).center())};
}

// One start of the built program on the display, with the sandbox's settings.
class Program {
 public:
  Program(const VirtualDisplay& display, const ProgramFiles& files) : display_(display.name()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), files.box.path(QStringLiteral("config")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(files.box.root());
    process_.start(QStringLiteral(QUORVIN_BINARY), {});
    QDeadlineTimer deadline(10000);
    while (window_.isEmpty() && !deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
      window_ = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral("^Quorvin!!$")})
                    .section(QLatin1Char('\n'), 0, 0);
      if (window_.isEmpty()) QTest::qWait(20);
    }
  }
  ~Program() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
  }

  bool shown() const { return !window_.isEmpty(); }

  Geometry geometry() const {
    Geometry g;
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window_});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
      const int value = line.section(QLatin1Char('='), 1).toInt();
      if (line.startsWith(QLatin1String("X="))) g.x = value;
      if (line.startsWith(QLatin1String("Y="))) g.y = value;
      if (line.startsWith(QLatin1String("WIDTH="))) g.width = value;
      if (line.startsWith(QLatin1String("HEIGHT="))) g.height = value;
    }
    return g;
  }
  // Waits until the window has the geometry, as a user waits to see it.
  Geometry awaitGeometry(const Geometry& expected) const {
    QDeadlineTimer deadline(5000);
    Geometry g = geometry();
    while (!(g == expected) && !deadline.hasExpired()) {
      QTest::qWait(20);
      g = geometry();
    }
    return g;
  }

  void click(QPoint at) const {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window_, QString::number(at.x()),
             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
  }
  void move(int x, int y) const {
    xdotool({QStringLiteral("windowmove"), window_, QString::number(x), QString::number(y)});
  }
  int visibleWindows() const {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(process_.processId()), QStringLiteral("--name"), QString()})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .size();
  }
  void keys(const QStringList& names) const { xdotool(QStringList{QStringLiteral("key")} + names); }
  void closeByFrame() const { testing_support::CloseByFrame(display_, window_.toULong()); }

  QImage screenshot(const QString& file) const {
    tool(QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), window_, file});
    return QImage(file);
  }

  // The exit code once the program has ended by itself, or -1.
  int awaitEnd() {
    if (!process_.waitForFinished(5000)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }

 private:
  QString xdotool(const QStringList& args) const { return tool(QStringLiteral("xdotool"), args); }
  QString tool(const QString& program, const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  }

  QString display_;
  QProcess process_;
  QString window_;
};

// Dark pixels in a part of the screenshot: a caption drawn there.
int Ink(const QImage& shot, const QRect& area) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 80) ++ink;
  return ink;
}

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    QApplication::setFont(platform::UiFont());
    if (!display_.ok()) GTEST_SKIP() << "Xvfb did not start";
    targets_ = MeasureTargets();
  }
  VirtualDisplay display_;
  Targets targets_;
  ProgramFiles files_;
};

const Geometry kM{66, 82, 326, 274};
const Geometry kL{66, 82, 533, 386};
const Geometry kS{66, 82, 151, 274};

TEST_F(EndToEnd, SizeModesSvAndBothWaysOutAcrossThreeStarts) {
  {
    Program program(display_, files_);
    ASSERT_TRUE(program.shown());
    EXPECT_EQ(program.awaitGeometry(kM), kM) << "first start without settings";

    const QString file =
        QDir(QStringLiteral(QUORVIN_ARTIFACTS)).filePath(QStringLiteral("e2e-first-start.png"));
    const QImage shot = program.screenshot(file);
    ASSERT_EQ(shot.size(), QSize(326, 274)) << file.toStdString();
    for (const QPoint p : {targets_.L, targets_.S, targets_.Sv, targets_.fileMenu})
      EXPECT_GT(Ink(shot, QRect(p - QPoint(6, 5), QSize(13, 11))), 3)
          << "a caption at " << p.x() << "," << p.y();
    std::cout << "screenshot of the first start: " << file.toStdString() << "\n";

    program.click(targets_.L);
    EXPECT_EQ(program.awaitGeometry(kL), kL);
    program.move(100, 90);
    program.click(targets_.M);
    EXPECT_EQ(program.awaitGeometry(kM), kM);
    program.click(targets_.L);
    EXPECT_EQ(program.awaitGeometry(kL), kL) << "back on the stored L rectangle";

    program.move(100, 90);
    program.awaitGeometry({100, 90, 533, 386});
    program.click(targets_.Sv);
    // The keys are written one by one; the last one tells the save is done.
    QDeadlineTimer deadline(5000);
    while (files_.value("Auto", "MCI") != "0" && !deadline.hasExpired()) QTest::qWait(20);
    EXPECT_EQ(files_.value("Auto", "MCI").toStdString(), "0") << "Sv writes every setting";
    EXPECT_EQ(files_.value("Main", "PosL").toStdString(), "1500,1350,7995,5790");

    program.click(targets_.M);
    program.awaitGeometry(kM);
    program.move(120, 100);
    program.awaitGeometry({120, 100, 326, 274});
    program.closeByFrame();
    EXPECT_EQ(program.awaitEnd(), 0);
  }
  EXPECT_EQ(files_.value("Main", "PosM").toStdString(), "1800,1500,4890,4110");
  EXPECT_EQ(files_.value("Main", "PosL").toStdString(), "1500,1350,7995,5790");
  {
    Program program(display_, files_);
    ASSERT_TRUE(program.shown());
    EXPECT_EQ(program.awaitGeometry({120, 100, 326, 274}), (Geometry{120, 100, 326, 274}))
        << "a start in mode M opens on the stored rectangle";
    program.click(targets_.S);
    EXPECT_EQ(program.awaitGeometry(kS), kS);
    program.move(30, 40);
    program.awaitGeometry({30, 40, 151, 274});
    const int windows = program.visibleWindows();
    program.click(targets_.fileMenu);
    QDeadlineTimer deadline(5000);  // the drop-down menu is a window of its own
    while (program.visibleWindows() == windows && !deadline.hasExpired()) QTest::qWait(20);
    program.keys({QStringLiteral("Up"), QStringLiteral("Return")});  // the last item, "終了"
    EXPECT_EQ(program.awaitEnd(), 0);
  }
  EXPECT_EQ(files_.value("Main", "PosS").toStdString(), "450,600,2265,4110");
  {
    Program program(display_, files_);
    ASSERT_TRUE(program.shown());
    EXPECT_EQ(program.awaitGeometry({120, 100, 326, 274}), (Geometry{120, 100, 326, 274}))
        << "the start after ending in S is in mode M";
    program.closeByFrame();
    EXPECT_EQ(program.awaitEnd(), 0);
  }
}

TEST_F(EndToEnd, BadStoredRectanglesStillGiveAUsableWindow) {
  files_.writeIni("[Main]\nPosM=-32768,99999,-500,0\nPosL=990,1230,7995,5790\n");
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  const Geometry g = program.geometry();
  EXPECT_GE(g.x, 0);
  EXPECT_GE(g.y, 0);
  EXPECT_LE(g.x + 32, 1024);
  EXPECT_LE(g.y + 32, 768);
  EXPECT_GT(g.width, 32);
  EXPECT_GT(g.height, 32);
  program.click(targets_.L);
  EXPECT_EQ(program.awaitGeometry(kL), kL) << "the window answers";
  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

// The first file of the start directory is a bitmap: it shows at the viewing
// area's left edge, and the window is fitted to it.
TEST_F(EndToEnd, ABitmapShowsAtTheViewingAreasLeftEdgeAndFitsTheWindow) {
  QImage bitmap(200, 133, QImage::Format_RGB32);  // 3000 × 1995 twips
  bitmap.fill(QColor(255, 0, 0));
  ASSERT_TRUE(bitmap.save(files_.box.path(QStringLiteral("photo.bmp")), "BMP"));
  files_.writeIni("[View]\nMode=1\n");
  QPoint client;  // the client area's corner in the window, from the same form laid out here
  {
    testing_support::ProgramSession run(files_);
    client = run.form.Form.client()->mapTo(run.form.Form.widget(), QPoint(0, 0));
  }
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  // Width 3000 + 2300 twips; the height of S, as the picture is lower.
  const Geometry fitted{66, 82, platform::TwipsToPixels(5300), platform::TwipsToPixels(4110)};
  EXPECT_EQ(program.awaitGeometry(fitted), fitted);

  const QString file = QDir(QStringLiteral(QUORVIN_ARTIFACTS)).filePath(QStringLiteral("e2e-bitmap.png"));
  const QImage shot = program.screenshot(file);
  ASSERT_EQ(shot.size(), QSize(fitted.width, fitted.height)) << file.toStdString();
  auto red = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(255, 0, 0); };
  // The 200 × 133 pixels lie from the viewing area's left edge and top, unscaled
  // (the button column covers the first of them, as it reaches 2175 twips).
  const int left = client.x() + platform::TwipsToPixels(2150);
  const int top = client.y();
  const int row = top + 20;
  EXPECT_TRUE(red(left + 2, row) && red(left + 199, row)) << file.toStdString();
  EXPECT_FALSE(red(left + 200, row)) << "the picture ends 200 pixels from the viewing area's left edge";
  EXPECT_TRUE(red(left + 10, top) && red(left + 10, top + 132));
  EXPECT_FALSE(red(left + 10, top + 133));
  std::cout << "screenshot of a bitmap shown: " << file.toStdString() << "\n";
  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

}  // namespace
