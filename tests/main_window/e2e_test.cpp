// End to end: the built program on a virtual display of its own, driven with
// xdotool as a user would, judged by the window it shows and the settings
// file it writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "dialogs/setting.h"
#include "platform/core/base/twips.h"
#include "platform/ui/fonts.h"
#include "support/program_session.h"
#include "support/x_program.h"

namespace {

using testing_support::WaitUntil;

using testing_support::Geometry;
using testing_support::Program;
using testing_support::ProgramFiles;
using testing_support::VirtualDisplay;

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
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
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
    EXPECT_TRUE(WaitUntil([&] { return files_.value("Auto", "MCI") == "0"; })) << "Sv writes every setting";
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
    // The drop-down menu is a window of its own.
    ASSERT_TRUE(WaitUntil([&] { return program.visibleWindows() != windows; })) << "the menu did not open";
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

// The picture of the program in the README: the window in mode L showing a
// Japanese text, the first file of drive c:'s root (the start directory lies
// outside every drive), in its first pane.
TEST_F(EndToEnd, AJapaneseTextShowsInTheFirstPaneInModeL) {
  files_.box.mkdir(QStringLiteral("c/写真"));
  files_.box.mkdir(QStringLiteral("c/音楽"));
  files_.box.mkdir(QStringLiteral("config/quorvin/dosdevices"));
  ASSERT_TRUE(QFile::link(files_.box.path(QStringLiteral("c")), files_.box.windowsDir() + "/dosdevices/c:"));
  files_.box.write(QStringLiteral("c/photo.bmp"), "BM");
  files_.box.write(QStringLiteral("c/song.wav"), "RIFF");
  files_.box.write(QStringLiteral("c/memo.txt"),
                   QStringLiteral("Quorvin!! のメモ\r\n\r\n左でドライブ、ディレクトリ、ファイルを選ぶと、\r\n"
                                  "右にその中身がすぐ出ます。\r\nｶﾀｶﾅ ABC 123\r\n")
                       .toUtf8());
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  program.click(targets_.L);
  ASSERT_EQ(program.awaitGeometry(kL), kL);

  const QString file = QDir(QStringLiteral(QUORVIN_ARTIFACTS)).filePath(QStringLiteral("e2e-readme.png"));
  const QRect firstPane(targets_.L.x() + 20, 10, 300, 60);  // right of the button column
  QImage shot;
  // The pane is drawn after the window takes its new size.
  static_cast<void>(WaitUntil([&] {
    shot = program.screenshot(file);
    return shot.size() != QSize(kL.width, kL.height) || Ink(shot, firstPane) >= 100;
  }));
  ASSERT_EQ(shot.size(), QSize(kL.width, kL.height)) << file.toStdString();
  EXPECT_GE(Ink(shot, firstPane), 100) << "the text is drawn: " << file.toStdString();
  std::cout << "screenshot for the README: " << file.toStdString() << "\n";
  // GIO and GStreamer's video library are loaded on their first use (a
  // launch through an association, a video's window): a start that shows a
  // text maps neither.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(program.pid()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  EXPECT_FALSE(mapped.contains("/libgio-2.0.so")) << "GIO is mapped at start";
  EXPECT_FALSE(mapped.contains("/libgstvideo-1.0.so")) << "GStreamer's video library is mapped at start";
  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
}

// Where a user clicks to open "設定" and work in it: the menu title "他" in
// the main window, the caption box of shortcut 2, the scroll bar's right
// arrow and OK in the dialog's window, and shortcut button 2's area.
struct SettingsTargets {
  QPoint otherMenu, caption2, scrollRight, ok;
  QRect button2;
};

SettingsTargets MeasureSettingsTargets() {
  ProgramFiles files;
  testing_support::ProgramSession run(files);
  const QWidget* window = run.form.Form.widget();
  const QMenuBar* bar = run.form.Form.menuBar();
  Form3 dialog(run.settings, files.ui, files.drives, run.form.File1, run.form.Form.widget());
  const QWidget* box = dialog.Form.widget();
  auto in = [box](const platform::Control& c, QPoint at) { return c.widget()->mapTo(box, at); };
  const QWidget* button = run.form.Command1[2].widget();
  return {bar->mapTo(window, bar->actionGeometry(bar->actions()[1]).center()),
          in(dialog.Text2[2], dialog.Text2[2].widget()->rect().center()),
          in(dialog.HScroll1,
             QPoint(dialog.HScroll1.widget()->width() - 6, dialog.HScroll1.widget()->height() / 2)),
          in(dialog.Command2, dialog.Command2.widget()->rect().center()),
          QRect(button->mapTo(window, QPoint(2, 2)), button->size() - QSize(4, 4))};
}

TEST_F(EndToEnd, SettingsFromTheMenuChangeACaptionAndTheStepTime) {
  const SettingsTargets at = MeasureSettingsTargets();
  Program program(display_, files_);
  ASSERT_TRUE(program.shown());
  program.awaitGeometry(kM);
  const QString dir = QStringLiteral(QUORVIN_ARTIFACTS);
  const int inkBefore = Ink(program.screenshot(dir + QStringLiteral("/e2e-settings-before.png")), at.button2);

  const int windows = program.visibleWindows();
  program.click(at.otherMenu);
  // The drop-down menu is a window of its own.
  ASSERT_TRUE(WaitUntil([&] { return program.visibleWindows() != windows; })) << "the menu did not open";
  program.keys({QStringLiteral("Down"), QStringLiteral("Return")});  // the first item, "設定"
  const QString dialog = program.awaitWindow(QStringLiteral("設定"));
  ASSERT_FALSE(dialog.isEmpty()) << "the settings dialog did not show";

  program.clickIn(dialog, at.caption2);
  program.keys({QStringLiteral("ctrl+a")});
  program.type(QStringLiteral("Pics"));
  program.clickIn(dialog, at.scrollRight);  // 1 second and two tenths
  program.clickIn(dialog, at.scrollRight);
  const QString shot = dir + QStringLiteral("/e2e-settings-dialog.png");
  EXPECT_FALSE(program.screenshotOf(dialog, shot).isNull()) << shot.toStdString();
  std::cout << "screenshot of the settings dialog: " << shot.toStdString() << "\n";
  program.clickIn(dialog, at.ok);

  EXPECT_TRUE(WaitUntil([&] { return files_.value("Auto", "Time") == "12"; })) << "OK saves the settings";
  EXPECT_EQ(files_.value("Cap", "2").toStdString(), "Pics");
  EXPECT_EQ(files_.value("Cap", "1").toStdString(), "1");
  // The main window repaints its button in its own time: look until it has.
  const QString after = dir + QStringLiteral("/e2e-settings-after.png");
  int inkAfter = 0;
  EXPECT_TRUE(WaitUntil([&] {
    return (inkAfter = Ink(program.screenshot(after), at.button2)) > inkBefore + 10;
  })) << "button 2 shows \"Pics\" instead of \"2\": "
      << after.toStdString() << ", ink " << inkAfter << " against " << inkBefore;
  program.closeByFrame();
  EXPECT_EQ(program.awaitEnd(), 0);
  EXPECT_EQ(files_.value("Cap", "2").toStdString(), "Pics") << "kept by the exit's save";
}

}  // namespace
