#include <gtest/gtest.h>

#include <QDir>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "platform/media/media_fixtures.h"
#include "platform/metafile/wmf_builder.h"
#include "support/program_session.h"

namespace {

// Clicks that arrive one right after the other while the program is still
// busy with the ones before: a metafile (the tool buttons disable), a sound
// (its "Open" waits for the file), a text (the tool buttons enable) and "Sw".
// Each must be handled against the state the ones before it leave: the text
// is shown and "Sw" steps the panes.
class MediaOrderTest : public testing_support::ProgramUnderTest {
 protected:
  MediaOrderTest() {
    map.box().write("c/doc/a.wmf", testing_support::WmfBuilder().Placeable(0, 0, 100, 100, 1440).bytes());
    map.box().write("c/doc/b.wav", media_fixtures::ToneWav(1));
    map.box().write("c/doc/c.txt", "the text");
    QDir::setCurrent(map.host("c/doc"));
  }

  QWindow* window() { return form->Form.widget()->windowHandle(); }
  // A click as the window system delivers it, with no turn of the event loop.
  void Click(QWidget* w, QPoint local) {
    const QPointF pos = w->mapTo(form->Form.widget(), local);
    const QPointF global = form->Form.widget()->mapToGlobal(pos);
    qt_handleMouseEvent(window(), pos, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                        ++time);
    qt_handleMouseEvent(window(), pos, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        ++time);
    time += 1000;  // no double click
  }
  void ClickFile(int row) {
    auto* view = static_cast<QListView*>(form->File1.widget());
    Click(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
  }
  void ClickSw() { Click(form->Command11.widget(), form->Command11.widget()->rect().center()); }

  ulong time = 100000;
};

TEST_F(MediaOrderTest, ClicksQueuedBehindAMediaOpenKeepTheirOrderTenTimesOver) {
  Form1& f = Start();
  f.Form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Form.widget()));
  ASSERT_EQ(f.File1.List(2), "c.txt");
  const QString sound = map.host("c/doc/b.wav");

  // Round by round: all four clicks before the program handles the first, or
  // the text and "Sw" clicked while the sound's "Open" waits.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const bool duringOpen = round % 2 == 1;
    const int layout = settings->TextLayout;
    bool clickedDuringOpen = false;
    QTimer watch;
    if (duringOpen) {
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (f.MMControl1.FileName() != sound || f.MMControl1.Mode() != platform::MediaControl::kModeNotOpen)
          return;
        watch.stop();
        ClickFile(2);
        ClickSw();
        clickedDuringOpen = true;
      });
      watch.start(1);
    }
    ClickFile(0);
    ClickFile(1);
    if (!duringOpen) {
      ClickFile(2);
      ClickSw();
    }
    QTRY_COMPARE(settings->CurrentName, QStringLiteral("c.txt"));
    QTRY_COMPARE(settings->TextLayout, (layout + 1) % 3);
    EXPECT_EQ(clickedDuringOpen, duringOpen);
    EXPECT_EQ(f.MMControl1.FileName(), sound) << "the sound was opened on its way";
    EXPECT_EQ(f.Text1.Text(), "the text");
    EXPECT_TRUE(f.Command11.Enabled());
  }
}

}  // namespace
