/*
 * Checks how the main window and its panes are sized and shown, working in twips at 15 to the
 * pixel. The tests put a file in view through run.Show, or set ViewKind and TextLayout by hand and
 * call ShowPanes or UpdateEditButtons, then read positions, visibility and enabled states back
 * from the form. A picture may resize the window, a text returns it to a default size, and a
 * maximized window keeps its size. The settings object is shared with the running form, so a value
 * written to it counts from the next call that arranges the panes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/metafile/wmf_builder.h"
#include "support/program_session.h"

namespace {

using testing_support::ProgramFiles;
using testing_support::ProgramSession;

const WindowRect kDefaultM{990, 1230, 4890, 4110};

// Members are built in the order declared: the files first, then the session that takes its
// profiles, UI and drives from them, then the references into that session. Destruction runs
// backwards, so the session ends while its files still exist. Moving run above files would hand it
// unconstructed members.
class PaneLayout : public ::testing::Test {
 protected:
  // Picture fitting is switched on for each test here; the one that needs it off sets it back to 0
  // itself.
  PaneLayout() { s.AutoImageSize = 1; }

  // A bitmap file of w × h pixels.
  QString Bitmap(int w, int h) {
    // The file name comes from the size, so 200 by 133 gives 200x133.bmp, and a second call with
    // the same size writes to the same path.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = files.box.path(QStringLiteral("%1x%2.bmp").arg(w).arg(h));
    image.save(path, "BMP");
    return path;
  }
  // Sets the window's outer size so that its inner area is w × h twips.
  void SetInner(int w, int h) {
    // Outer size minus scale size is the border, which is added to the wanted inner size. The
    // asserts catch a window that refuses the size, but a failed ASSERT leaves just this helper
    // and the calling test runs on.
    f.Form.SetWidth(w + f.Form.Width() - f.Form.ScaleWidth());
    f.Form.SetHeight(h + f.Form.Height() - f.Form.ScaleHeight());
    ASSERT_EQ(f.Form.ScaleWidth(), w);
    ASSERT_EQ(f.Form.ScaleHeight(), h);
  }
  std::pair<int, int> SizeOf() const { return {f.Form.Width(), f.Form.Height()}; }

  ProgramFiles files;
  ProgramSession run{files.profiles, files.ui, files.drives};
  Form1& f = run.form;
  SettingsStore& s = run.settings;
};

TEST_F(PaneLayout, APictureFitsTheWindowOncePerSelection) {
  run.Show(Bitmap(200, 133));  // 3000 × 1995 twips: lower than the S height
  // Width is the picture's 3000 plus 2300: the pane starts at 2150 and 150 remain beside it. The
  // height would be 1995 + 750 = 2745, below the minimum of 4110, so 4110 holds.
  EXPECT_EQ(SizeOf(), std::make_pair(3000 + 2300, 4110));
  run.Show(Bitmap(200, 334));  // 3000 × 5010
  EXPECT_EQ(SizeOf(), std::make_pair(5300, 5010 + 750));
  EXPECT_EQ(f.Picture1.Left(), 2150);
  EXPECT_EQ(f.Picture1.Top(), 0);

  f.Form.SetWidth(7000);  // the user sizes the window: it stays
  f.Form.SetHeight(3000);
  EXPECT_EQ(SizeOf(), std::make_pair(7000, 3000));
  EXPECT_EQ(f.Picture1.Width(), 3000) << "never scaled";

  run.Show(files.box.write("a.txt", "text"));  // a text puts it back on the mode's rectangle
  EXPECT_EQ(SizeOf(), std::make_pair(int{kDefaultM.Width}, int{kDefaultM.Height}));
}

// The resident memory of this process in MB.
long ResidentMb() {
  // The second field of statm counts resident pages, taken here as 4096 bytes each: 25600 pages
  // give 100 MB. The result is -1 when the file cannot be opened or has too few fields.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4096 / (1024 * 1024) : -1;
}

// A placeable metafile of -32768..32767 at 10 units an inch is 629136 pixels
// square: the window grows to its screen's available area and no further, and
// the pane shows the picture cut at that size, drawing no more than is seen.
TEST_F(PaneLayout, AHugePictureFitsTheWindowToItsScreenOnly) {
  const QString wmf = files.box.write(
      "huge.wmf", testing_support::WmfBuilder()
                      .Placeable(-32768, -32768, 32767, 32767, 10)
                      .Record(0x041B, {32767, 32767, -32768, -32768})  // Rectangle over the frame
                      .bytes());
  // Read after the metafile is written, so the difference taken later covers showing and painting
  // it.
  const long before = ResidentMb();
  run.Show(wmf);
  // 65535 units at 10 to the inch are 6553.5 inches, and at 1440 twips to the inch that is 65535 ×
  // 144.
  EXPECT_EQ(f.Picture1.Width(), 65535 * 144) << "shown at its size";
  const QRect area = f.Form.widget()->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(f.Form.widget()->frameGeometry()))
      << "window " << f.Form.Width() << " x " << f.Form.Height() << " twips";
  // The grab makes the window paint itself, so the memory reading that follows includes the
  // drawing. A full bitmap of 629136 pixels square at 4 bytes a pixel would take about 1.58 TB,
  // which the limit of 200 MB rules out.
  const QImage shown = f.Form.widget()->grab().toImage();
  EXPECT_FALSE(shown.isNull());
  EXPECT_LT(ResidentMb() - before, 200) << "MB for the picture";

  run.Show(Bitmap(200, 133));  // a small picture fits exactly again
  EXPECT_EQ(SizeOf(), std::make_pair(3000 + 2300, 4110));
}

// With fitting on, 300 pixels would give 4500 + 2300 = 6800 twips; the width has to stay at 6000.
// Going back to a text still restores the default width, so the setting governs pictures alone.
TEST_F(PaneLayout, WithoutAutoImageSizeAPictureNeverResizesTheWindow) {
  s.AutoImageSize = 0;
  f.Form.SetWidth(6000);
  run.Show(Bitmap(300, 300));
  EXPECT_EQ(f.Form.Width(), 6000);
  run.Show(files.box.write("a.txt", "text"));
  EXPECT_EQ(f.Form.Width(), kDefaultM.Width);
}

TEST_F(PaneLayout, AMaximizedWindowIsNeverFittedButItsPanesFollowItsSize) {
  f.Form.widget()->showMaximized();
  // Maximizing may take effect only after events have run, so the size is read once the form
  // reports the state. Reading it earlier could record the normal size and spoil the comparisons
  // below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Form.WindowState() == platform::FormWindow::kMaximized; }));
  const auto maximized = SizeOf();
  run.Show(Bitmap(200, 133));
  EXPECT_EQ(SizeOf(), maximized);
  run.Show(files.box.write("a.txt", "text"));
  EXPECT_EQ(SizeOf(), maximized);
  EXPECT_EQ(f.Text1.Width(), f.Form.ScaleWidth() - 2150);
  EXPECT_EQ(f.Text1.Height(), f.Form.ScaleHeight());
}

// The ruler takes 255 of the 3255 twips. Layout 1 halves the remaining 3000: Text1 from 0 to 1500,
// the ruler to 1755, then Text2 down to 3255. Layout 2 puts the ruler on top and gives Text2 the
// 3000 below it. Layout 0 gives Text1 the whole height.
TEST_F(PaneLayout, TheTextArrangementsShareTheHeightWithTheRuler) {
  run.Show(files.box.write("a.txt", "text"));
  SetInner(7200, 3255);
  struct Case {
    int layout;
    int text1Top, text1Height, rulerTop, text2Top, text2Height;
  };
  const Case cases[] = {
      {0, 0, 3255, 3120, 0, 3255},
      {1, 0, 1500, 1500, 1755, 1500},
      {2, 0, 3000, 0, 255, 3000},
  };
  for (const Case& c : cases) {
    // Assigning the layout moves nothing by itself; ShowPanes applies it.
    s.TextLayout = static_cast<int16_t>(c.layout);
    f.ShowPanes();
    EXPECT_EQ(f.Text1.Top(), c.text1Top) << c.layout;
    EXPECT_EQ(f.Text1.Height(), c.text1Height) << c.layout;
    EXPECT_EQ(f.Picture2.Top(), c.rulerTop) << c.layout;
    EXPECT_EQ(f.Text2.Top(), c.text2Top) << c.layout;
    EXPECT_EQ(f.Text2.Height(), c.text2Height) << c.layout;
    EXPECT_EQ(f.Text1.Left(), 2150);
    EXPECT_EQ(f.Text1.Width(), 7200 - 2150);
  }
}

// The width left is 2145 - 2150 = -5, which becomes 1, and the height left under the ruler is 150
// - 255 = -105, which becomes 0. At 2160 the plain difference of 10 is used again, this time
// without a call to ShowPanes.
TEST_F(PaneLayout, ANarrowOrLowWindowGivesWidthOneAndNoNegativeHeights) {
  run.Show(files.box.write("a.txt", "text"));
  s.TextLayout = 1;
  SetInner(2145, 150);
  f.ShowPanes();
  EXPECT_EQ(f.Text1.Width(), 1);
  EXPECT_EQ(f.Text2.Width(), 1);
  EXPECT_EQ(f.Text1.Height(), 0);
  EXPECT_EQ(f.Text2.Height(), 0);
  SetInner(2160, 600);
  EXPECT_EQ(f.Text1.Width(), 10) << "a resize arranges the panes again";
}

TEST_F(PaneLayout, ShowPanesShowsThePanesOfWhatIsViewed) {
  struct Case {
    int viewKind, layout;
    const char* visible;  // Text1 Text2 Picture1 Picture2 Label1
  };
  // The order of the cases matters. View kind 2 leaves visibility alone, so the last case expects
  // what the picture case before it left behind; placed after a text case it would need another
  // string.
  const Case cases[] = {
      {0, 0, "10000"}, {0, 1, "11011"}, {0, 2, "01011"},
      {1, 0, "00100"}, {1, 2, "00100"}, {2, 1, "00100"},  // media: as it was
  };
  for (const Case& c : cases) {
    s.ViewKind = static_cast<int16_t>(c.viewKind);
    s.TextLayout = static_cast<int16_t>(c.layout);
    f.ShowPanes();
    // A bool indexes the literal "01", so each pane adds one character, in the order given in
    // Case.
    const std::string shown = {"01"[f.Text1.Visible()], "01"[f.Text2.Visible()], "01"[f.Picture1.Visible()],
                               "01"[f.Picture2.Visible()], "01"[f.Label1.Visible()]};
    EXPECT_EQ(shown, c.visible) << c.viewKind << "/" << c.layout;
  }
}

TEST_F(PaneLayout, TheToolButtonsFollowWhatIsViewed) {
  struct Case {
    int viewKind, layout;
    const char* enabled;  // Command10 .. Command16
  };
  // A text in one pane enables Command10 and Command11, and the two layouts with a second pane
  // enable all seven. For the other view kinds the layout makes no difference: with 1 or 2 just
  // Command10 stays enabled, even when TextLayout is 1.
  const Case cases[] = {
      {0, 0, "1100000"}, {0, 1, "1111111"}, {0, 2, "1111111"}, {1, 1, "1000000"}, {2, 0, "1000000"},
  };
  for (const Case& c : cases) {
    s.ViewKind = static_cast<int16_t>(c.viewKind);
    s.TextLayout = static_cast<int16_t>(c.layout);
    f.UpdateEditButtons();
    std::string enabled;
    for (const platform::CommandButton* b :
         {&f.Command10, &f.Command11, &f.Command12, &f.Command13, &f.Command14, &f.Command15, &f.Command16})
      enabled += "01"[b->Enabled()];
    EXPECT_EQ(enabled, c.enabled) << c.viewKind << "/" << c.layout;
  }
}

}  // namespace
