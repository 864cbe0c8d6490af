/*
 * Drives the main form through ProgramSession in a sandbox of files and checks how a window
 * rectangle travels: from the settings file into RectL, RectM or RectS, from there to the window,
 * and back to the file through Command9 or the exit. Settings hold rectangles in twips, 15 to a
 * pixel, while Qt's geometry is in pixels, so the tests look at both. Where saved values matter
 * after the end of a run, the first session lives in an inner block and is gone before the file is
 * read or a second session starts on the same ProgramFiles.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include "support/program_session.h"

namespace {

using testing_support::ProgramFiles;
using testing_support::ProgramSession;

// Twips as Left, Top, Width, Height. On screen L is 7995 / 15 = 533 by 5790 / 15 = 386 pixels, and
// all three share the corner (66, 82), so only the size tells the modes apart.
const WindowRect kDefaultL{990, 1230, 7995, 5790};
const WindowRect kDefaultM{990, 1230, 4890, 4110};
const WindowRect kDefaultS{990, 1230, 2265, 4110};

// Reads the form's own properties, which can differ from what the screen shows; FrameText measures
// the widget instead. The casts bring the values to the 16-bit fields of WindowRect.
WindowRect RectOf(const Form1& f) {
  return {static_cast<int16_t>(f.Form.Left()), static_cast<int16_t>(f.Form.Top()),
          static_cast<int16_t>(f.Form.Width()), static_cast<int16_t>(f.Form.Height())};
}

std::string Text(const WindowRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width) + "," +
         std::to_string(r.Height);
}

// Which of "L", "M", "S" can be pressed.
std::string SizeButtons(const Form1& f) {
  // The button of the mode in use is the disabled one and turns into '-', so "L-S" stands for mode
  // 1 and "-MS" for mode 0.
  std::string s;
  for (int i = 0; i < 3; ++i) s += f.Command8[i].Enabled() ? "LMS"[i] : '-';
  return s;
}

// The window's outer frame as the screen shows it, in twips.
std::string FrameText(const Form1& f) {
  const QRect g = f.Form.widget()->frameGeometry();
  return Text({static_cast<int16_t>(g.x() * 15), static_cast<int16_t>(g.y() * 15),
               static_cast<int16_t>(g.width() * 15), static_cast<int16_t>(g.height() * 15)});
}

// Goes to the widget directly, past the form's own properties, so the form has to notice a
// placement it did not make. The distances are pixels: 20 to the right adds 300 twips to Left.
void MoveBy(Form1& f, int dx, int dy) {  // as the user drags the window
  f.Form.widget()->move(f.Form.widget()->pos() + QPoint(dx, dy));
}

// Counts the lines with '=', so section headers and blank lines do not add to the number of keys.
int KeyLines(const QByteArray& ini) {
  int keys = 0;
  for (const QByteArray& line : ini.split('\n'))
    if (line.contains('=')) ++keys;
  return keys;
}

TEST(WindowModes, FirstStartWithoutSettingsOpensInModeMOnTheDefaultRectangle) {
  ProgramFiles files;
  ProgramSession run(files);
  EXPECT_EQ(Text(RectOf(run.form)), Text(kDefaultM));
  // The twips cover the outer frame, not just the inside: 990 / 15 = 66, 1230 / 15 = 82, 4890 / 15
  // = 326 and 4110 / 15 = 274.
  EXPECT_EQ(run.form.Form.widget()->frameGeometry(), QRect(66, 82, 326, 274));
  EXPECT_EQ(run.settings.SizeMode, 1);
  EXPECT_EQ(SizeButtons(run.form), "L-S");
  EXPECT_EQ(run.form.Command1[7].Caption(), QStringLiteral("7"));
  EXPECT_EQ(run.form.Timer1.Interval(), 1000);
  EXPECT_FALSE(run.form.Timer1.Enabled());
  EXPECT_FALSE(QFile::exists(files.ini())) << "loading creates no file";
}

TEST(WindowModes, StartUpTakesTheStoredCaptionsIntervalAndModeMRectangle) {
  ProgramFiles files;
  // Only some keys are given, so the test also shows that a missing one falls back to its default:
  // caption 1 stays "1". Time=25 becomes an interval of 2500, a factor of 100.
  files.writeIni("[Main]\nPosM=300,450,6000,4500\n[Cap]\n0=ﾎｰﾑ\n9=&Tmp\n[Auto]\nTime=25\n");
  ProgramSession run(files);
  EXPECT_EQ(Text(RectOf(run.form)), "300,450,6000,4500");
  EXPECT_EQ(run.form.Command1[0].Caption(), QStringLiteral("ﾎｰﾑ"));
  EXPECT_EQ(run.form.Command1[9].Caption(), QStringLiteral("&Tmp"));
  EXPECT_EQ(run.form.Command1[1].Caption(), QStringLiteral("1"));
  EXPECT_EQ(run.form.Timer1.Interval(), 2500);
  EXPECT_EQ(run.settings.TextLayout, 0);
  EXPECT_EQ(run.settings.AutoState, 0);
}

TEST(WindowModes, SizeButtonsPutTheWindowOnTheStoredRectangleOfTheirMode) {
  ProgramFiles files;
  ProgramSession run(files);
  Form1& f = run.form;
  static_cast<QPushButton*>(f.Command8[0].widget())->click();
  EXPECT_EQ(run.settings.SizeMode, 0);
  EXPECT_EQ(Text(RectOf(f)), Text(kDefaultL));
  EXPECT_EQ(f.Form.widget()->frameGeometry(), QRect(66, 82, 533, 386));
  EXPECT_EQ(SizeButtons(f), "-MS");

  // The move happens in mode L. Going to M and back must give the default L again, because a mode
  // change reads the stored rectangle and does not write the one being left.
  MoveBy(f, 40, 30);
  f.Command8_Click(1);
  EXPECT_EQ(Text(RectOf(f)), Text(kDefaultM));
  f.Command8_Click(0);
  EXPECT_EQ(Text(RectOf(f)), Text(kDefaultL)) << "leaving a mode does not capture its rectangle";
  EXPECT_EQ(Text(run.settings.RectL), Text(kDefaultL));

  f.Command8_Click(2);
  EXPECT_EQ(Text(RectOf(f)), Text(kDefaultS));
  EXPECT_EQ(SizeButtons(f), "LM-");
  f.Command8_Click(7);  // no such mode: nothing changes
  EXPECT_EQ(Text(RectOf(f)), Text(kDefaultS));
  EXPECT_EQ(SizeButtons(f), "LM-");
}

// The round trip of a rectangle: window to RectM, RectM to the file, and the file to the window of
// a second session.
TEST(WindowModes, SvStoresTheMovedRectangleAndWritesAllSettings) {
  ProgramFiles files;
  std::string moved;
  {
    ProgramSession run(files);
    MoveBy(run.form, 20, 10);
    run.form.Form.widget()->resize(400, 300);
    // Measured rather than computed: resize() sets the size without the frame, while the settings
    // hold the size with it. It is taken before the click, so it does not depend on what the save
    // stores.
    moved = FrameText(run.form);
    static_cast<QPushButton*>(run.form.Command9.widget())->click();
    EXPECT_EQ(Text(run.settings.RectM), moved);
    EXPECT_EQ(files.value("Main", "PosM").toStdString(), moved);
    EXPECT_EQ(KeyLines(files.box.read(QStringLiteral("config/quorvin/Quorvin.INI"))), 29);
    EXPECT_TRUE(files.ui.boxes.isEmpty());
    run.form.Form.EndProgram();
  }
  ProgramSession next(files);
  EXPECT_EQ(Text(RectOf(next.form)), moved);
  EXPECT_EQ(FrameText(next.form), moved);
}

TEST(WindowModes, APositionBeyondTheRangeOfTheSettingsIsStoredAtItsEdge) {
  ProgramFiles files;
  ProgramSession run(files);
  run.form.Form.widget()->move(2500, -2300);  // 37500 and -34500 twips
  run.form.Command9_Click();
  // The fields are 16 bits wide, so the value must be limited before it is narrowed. A plain cast
  // of 37500 would wrap to -28036 and put the window on the wrong side at the next start.
  EXPECT_EQ(run.settings.RectM.Left, 32767);
  EXPECT_EQ(run.settings.RectM.Top, -32768);
}

// Both ways out run the same sequence and save once: with the settings file
// write-protected, each save shows exactly one error box.
TEST(WindowModes, ClosingByTheFrameAndByTheMenuEachSaveOnce) {
  for (const bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu ? "終了" : "frame");
    ProgramFiles files;
    // The file must exist before it can be made read-only. The session can still load from it, and
    // just the save fails, which turns the number of saves into a number of boxes.
    files.writeIni("[Main]\nPosM=990,1230,4890,4110\n");
    QFile::setPermissions(files.ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ProgramSession run(files);
    QSignalSpy ended(&run.form.Form, &platform::FormWindow::Ended);
    // Switched on so that the check further down shows the exit stopping it; after start-up it is
    // off anyway.
    run.form.Timer1.SetEnabled(true);
    if (byMenu)
      run.form.End_idm.action()->trigger();
    else
      run.form.Form.widget()->close();
    run.form.Form.widget()->close();  // closing what has ended raises nothing more
    EXPECT_EQ(files.ui.boxes.size(), 1);
    EXPECT_EQ(files.ui.beeps, 1);
    // value(0) gives an empty entry when no box was shown, so a missing save fails the test
    // without reading past the list.
    EXPECT_EQ(files.ui.boxes.value(0).text, QStringLiteral("ファイルが書き込みできません"));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(run.form.Timer1.Enabled());
    EXPECT_TRUE(run.form.Form.widget()->isHidden());
  }
}

TEST(WindowModes, EndingInModeSStoresRectSAndTheNextStartIsInModeM) {
  ProgramFiles files;
  {
    ProgramSession run(files);
    run.form.Command8_Click(2);
    MoveBy(run.form, -30, 20);
    run.form.End_idm_Click();
  }
  // The move in twips: 990 - 30 * 15 = 540 and 1230 + 20 * 15 = 1530. The size stays that of mode
  // S, and PosM is untouched because only the rectangle of the current mode is captured.
  EXPECT_EQ(files.value("Main", "PosS"), "540,1530,2265,4110");
  EXPECT_EQ(files.value("Main", "PosM"), QString::fromStdString(Text(kDefaultM)));
  ProgramSession next(files);
  // SizeMode does not survive the exit: the run ended in mode 2, yet the next one starts in mode
  // 1.
  EXPECT_EQ(next.settings.SizeMode, 1);
  EXPECT_EQ(Text(RectOf(next.form)), Text(kDefaultM));
  EXPECT_EQ(SizeButtons(next.form), "L-S");
}

// While a picture is shown fitted to the window, the fitted size is not
// what the user chose: the exit keeps the mode's rectangle as it was.
TEST(WindowModes, TheExitCapturesTheWindowUnlessAFittedPictureIsShown) {
  struct Case {
    int16_t autoImageSize, viewKind;
    bool captured;
  };
  // Both conditions must hold to block the capture. The first three cases each break one of them
  // and expect the resized frame; only AutoImageSize 1 together with ViewKind 1 keeps the default.
  for (const Case c : {Case{0, 1, true}, Case{1, 0, true}, Case{1, 2, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "AutoImageSize " << c.autoImageSize << ", ViewKind " << c.viewKind);
    ProgramFiles files;
    std::string resized;
    {
      ProgramSession run(files);
      run.settings.AutoImageSize = c.autoImageSize;
      run.settings.ViewKind = c.viewKind;
      run.form.Form.widget()->resize(500, 400);
      resized = FrameText(run.form);
      run.form.Form_Unload();
    }
    EXPECT_EQ(files.value("Main", "PosM").toStdString(), c.captured ? resized : Text(kDefaultM));
  }
}

TEST(WindowModes, MaximizedTheSizeButtonsOnlyChangeTheModeAndSvDoesNotCapture) {
  ProgramFiles files;
  ProgramSession run(files);
  Form1& f = run.form;
  f.Form.widget()->showMaximized();
  // The window system may take a while to maximize, so the test waits for state 2 before it
  // records the geometry to compare with.
  QTRY_COMPARE(f.Form.WindowState(), 2);
  const QRect maximized = f.Form.widget()->frameGeometry();
  f.Command8_Click(0);
  EXPECT_EQ(run.settings.SizeMode, 0);
  EXPECT_EQ(f.Form.WindowState(), 2);
  EXPECT_EQ(f.Form.widget()->frameGeometry(), maximized);
  // SizeMode is already 0 here, but the buttons still show M as the current mode: they follow the
  // rectangle on the window, which has not changed.
  EXPECT_EQ(SizeButtons(f), "L-S");

  f.Command9_Click();
  // Mode L is current, so a capture would have put the maximized frame into RectL. The save itself
  // still takes place and writes the stored rectangles.
  EXPECT_EQ(Text(run.settings.RectL), Text(kDefaultL));
  EXPECT_EQ(files.value("Main", "PosL"), QString::fromStdString(Text(kDefaultL)));
  EXPECT_EQ(files.value("Main", "PosM"), QString::fromStdString(Text(kDefaultM)));
}

// Rectangles the screen cannot take: the window opens where it can be seen
// and used, and the stored values stay as they are unless the user moves it.
TEST(WindowModes, StoredRectanglesTheScreenCannotTakeLeaveTheWindowUsable) {
  // Negative and zero sizes, the two ends of the 16-bit range, and numbers beyond it such as
  // 150000 or -99999.
  const char* cases[] = {
      "990,1230,-4890,4110",     "990,1230,4890,0",         "-32768,-32768,-32768,-32768",
      "32767,32767,32767,32767", "150000,-99999,4890,4110", "990,-70000,99999,4110",
      "-45000,1230,4890,4110",
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* posM : cases) {
    SCOPED_TRACE(posM);
    ProgramFiles files;
    files.writeIni(QByteArray("[Main]\nPosM=") + posM + "\n");
    WindowRect stored;
    {
      ProgramSession run(files);
      // Taken from the loaded settings, not from the text, because numbers outside 16 bits cannot
      // be held as written. The later checks compare with this value.
      stored = run.settings.RectM;
      const QRect frame = run.form.Form.widget()->frameGeometry();
      EXPECT_TRUE(run.form.Form.widget()->isVisible());
      // The top left 32 by 32 pixels must lie on the screen, which leaves the user a corner to
      // take hold of.
      EXPECT_TRUE(screen.contains(QRect(frame.topLeft(), QSize(32, 32)))) << frame.x() << "," << frame.y();
      EXPECT_GE(frame.height(), 32);
      EXPECT_GE(run.form.Form.ScaleHeight(), 0);
      run.form.Command8_Click(0);  // the window still works
      EXPECT_EQ(Text(RectOf(run.form)), Text(kDefaultL));
      run.form.Command8_Click(1);
      // The form reports the rectangle it was given even where the screen shows another one. The
      // exit relies on that: it would otherwise write the corrected placement over the stored
      // values.
      EXPECT_EQ(Text(RectOf(run.form)), Text(stored));
      run.form.End_idm_Click();
    }
    EXPECT_EQ(files.value("Main", "PosM"), QString::fromStdString(Text(stored)));
  }
}

}  // namespace
