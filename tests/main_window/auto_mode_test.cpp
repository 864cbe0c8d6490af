/*
 * Tests the mode that steps the file list forward on a timer, with the form and the tests sharing
 * one settings object. settings->AutoState holds the mode: 0 is stopped, 1 makes one pass and ends
 * on the first file, 2 goes round until stopped. Command7_Click changes that state, and
 * Timer1_Timer takes one step, which shows up as a new list selection and settings->CurrentName.
 * AutoModeTest cases can call the timer handler directly and so need no waiting, while
 * AutoModeTicksTest lets Timer1 tick in the event loop and records what each tick left behind.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/media/media_fixtures.h"
#include "support/program_session.h"

namespace {

using platform::MediaControl;

// The program started in c:\show, which lists a.txt, b.wav (a 3-second
// sound) and c.txt; c:\one holds one file and c:\none none.
class AutoModeTest : public testing_support::ProgramUnderTest {
 protected:
  // The files and the working directory must be in place before Start(), because the program lists
  // the directory it is started in. The tests rely on the resulting order: index 0 is a.txt, 1 is
  // b.wav and 2 is c.txt.
  AutoModeTest() {
    map.box().write("c/show/a.txt", "a");
    map.box().write("c/show/b.wav", media_fixtures::ToneWav(3));
    map.box().write("c/show/c.txt", "c");
    map.box().write("c/one/only.txt", "x");
    map.box().mkdir("c/none");
    QDir::setCurrent(map.host("c/show"));
    Start();
    // Steps keep to the clock unless a test holds them back for a sound.
    settings->MciTimeFirst = 1;
  }

  Form1& F() { return *form; }
  // Goes through ApplyAutoInterval because the timer's interval is held apart from the setting; 10
  // tenths becomes 1000 ms.
  void SetAutoInterval(int16_t tenths) {
    settings->AutoInterval = tenths;
    F().ApplyAutoInterval();
  }
  // A failed ASSERT_TRUE leaves this helper but not the calling test, which then goes on without a
  // playing sound.
  void PlaySound() {
    F().MMControl1.SetFileName(map.host("c/show/b.wav"));
    F().MMControl1.SetCommand("Open");
    ASSERT_TRUE(F().MMControl1.CanPlay());
    F().MMControl1.SetCommand("Play");
  }
  // Timer1 runs exactly when the other controls are locked, so one flag gives both expectations:
  // the timer equals it, the locked controls are its opposite.
  void ExpectLocked(bool locked) const {
    const Form1& w = *form;
    EXPECT_EQ(w.Timer1.Enabled(), locked);
    EXPECT_EQ(w.Ather_idm.Enabled(), !locked);
    EXPECT_EQ(w.Drive1.Enabled(), !locked);
    EXPECT_EQ(w.Dir1.Enabled(), !locked);
    w.Command1.ForEach(
        [&](const platform::CommandButton& b) { EXPECT_EQ(b.Enabled(), !locked) << b.Index(); });
    for (const platform::CommandButton* b : {&w.Command2, &w.Command3, &w.Command4, &w.Command5, &w.Command6})
      EXPECT_EQ(b->Enabled(), !locked);
    // What stays usable while the mode runs.
    EXPECT_TRUE(w.File1.Enabled());
    EXPECT_TRUE(w.File_idm.Enabled());
    EXPECT_TRUE(w.Command8[0].Enabled());
    EXPECT_TRUE(w.Command9.Enabled());
    EXPECT_TRUE(w.Command10.Enabled());
    EXPECT_TRUE(w.MMControl1.Enabled());
  }
  void ExpectCaptions(const char* first, const char* second) const {
    EXPECT_EQ(form->Command7[0].Caption(), QString::fromUtf8(first));
    EXPECT_EQ(form->Command7[1].Caption(), QString::fromUtf8(second));
  }
  void Open(const char* dir) { F().Dir1.SetPath(QString::fromLatin1(dir)); }
};

// One click: the state before it, the index into Command7, then the state and both captions
// expected after it.
struct ButtonCase {
  int16_t from;
  int button;
  int16_t to;
  const char* caption0;
  const char* caption1;
};

// Adds WithParamInterface rather than TestWithParam, since AutoModeTest already brings in the test
// base class.
class AutoButtonTest : public AutoModeTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(AutoButtonTest, ButtonChangesTheStateAndLocksWhileRunning) {
  const ButtonCase& c = GetParam();
  settings->AutoState = c.from;
  // The state was written directly, so the controls have to be brought in line with it before the
  // click.
  F().UpdateAutoControls();
  QTest::mouseClick(F().Command7[c.button].widget(), Qt::LeftButton);
  EXPECT_EQ(settings->AutoState, c.to);
  ExpectCaptions(c.caption0, c.caption1);
  ExpectLocked(c.to != 0);
}

// All three states times both buttons. Button 0 stands for state 1 and button 1 for state 2:
// clicking the button of the running state stops it, as in {2, 1, 0}, and clicking the other one
// switches over without a stop, as in {1, 1, 2}.
INSTANTIATE_TEST_SUITE_P(AutoMode, AutoButtonTest,
                         ::testing::Values(ButtonCase{0, 0, 1, "■", "⇔"}, ButtonCase{0, 1, 2, "⇒", "■"},
                                           ButtonCase{1, 0, 0, "⇒", "⇔"}, ButtonCase{1, 1, 2, "⇒", "■"},
                                           ButtonCase{2, 0, 1, "■", "⇔"}, ButtonCase{2, 1, 0, "⇒", "⇔"}));

// Three files take three steps, index 0 to 1 to 2 and back to 0. The state is still 1 on the last
// file; it is the wrap to the first that ends the pass.
TEST_F(AutoModeTest, OnePassStepsThroughTheListAndEndsOnTheFirstFileUnlocked) {
  ASSERT_EQ(F().File1.ListIndex(), 0);
  F().Command7_Click(0);
  EXPECT_EQ(F().File1.ListIndex(), 0) << "the first step comes one interval later";
  F().Timer1_Timer();
  EXPECT_EQ(settings->CurrentName, "b.wav");
  F().Timer1_Timer();
  EXPECT_EQ(settings->CurrentName, "c.txt");
  EXPECT_EQ(settings->AutoState, 1);
  F().Timer1_Timer();
  EXPECT_EQ(F().File1.ListIndex(), 0);
  EXPECT_EQ(settings->CurrentName, "a.txt");
  EXPECT_EQ(settings->AutoState, 0);
  ExpectCaptions("⇒", "⇔");
  ExpectLocked(false);
}

// A step starts from the current selection, not from a position of its own: from index 2 it wraps
// to 0, and state 2 survives the wrap.
TEST_F(AutoModeTest, RepeatGoesRoundAndTheUserMayPickTheNextStart) {
  F().Command7_Click(1);
  F().File1.SetListIndex(2);  // the user clicks the last file
  F().Timer1_Timer();
  EXPECT_EQ(settings->CurrentName, "a.txt");
  EXPECT_EQ(settings->AutoState, 2);
  ExpectCaptions("⇒", "■");
  ExpectLocked(true);
  F().Timer1_Timer();
  EXPECT_EQ(settings->CurrentName, "b.wav");
}

// With one file each step wraps at once, so state 2 carries on and state 1 ends after a single
// step.
TEST_F(AutoModeTest, SingleFileIsShownAgainOnceOrForEver) {
  Open("c:\\one");
  ASSERT_EQ(F().File1.ListCount(), 1);
  F().Command7_Click(1);
  F().Timer1_Timer();
  EXPECT_EQ(settings->AutoState, 2);
  EXPECT_EQ(settings->CurrentName, "only.txt");
  F().Command7_Click(0);  // switches to one pass
  F().Timer1_Timer();
  EXPECT_EQ(settings->AutoState, 0);
  EXPECT_EQ(settings->CurrentName, "only.txt");
  ExpectLocked(false);
}

TEST_F(AutoModeTest, EmptyListStartsNothingAndStopsARunningMode) {
  Open("c:\\none");
  F().Command7_Click(0);
  EXPECT_EQ(settings->AutoState, 0);
  EXPECT_FALSE(F().Timer1.Enabled());

  // Set by hand because a click on an empty list leaves the state at 0.
  settings->AutoState = 2;  // running when the list emptied
  F().UpdateAutoControls();
  F().Timer1_Timer();
  EXPECT_EQ(settings->AutoState, 0);
  ExpectLocked(false);
}

// Neither the update nor a click acts on state 7, so the captions and the unlocked controls stay
// as they were at the start.
TEST_F(AutoModeTest, StateOutsideTheTableChangesNoControl) {
  settings->AutoState = 7;
  F().UpdateAutoControls();
  F().Command7_Click(0);
  EXPECT_EQ(settings->AutoState, 7);
  ExpectCaptions("⇒", "⇔");
  ExpectLocked(false);
}

TEST_F(AutoModeTest, IntervalIsAutoIntervalTenthsKeptInASoundRange) {
  // Tenths are held to 1 through 327. 327 gives 32700 ms, while 328 would give 32800, more than a
  // signed 16-bit number holds; 0 and -5 are raised to 1, giving 100 ms.
  const std::pair<int16_t, int> cases[] = {{10, 1000}, {1, 100},  {100, 10000}, {327, 32700},
                                           {0, 100},   {-5, 100}, {328, 32700}, {32767, 32700}};
  for (const auto& [tenths, ms] : cases) {
    SetAutoInterval(tenths);
    EXPECT_EQ(F().Timer1.Interval(), ms) << tenths;
  }
}

TEST_F(AutoModeTest, FileListReactsWhileTheModeRuns) {
  F().Command7_Click(0);
  QTest::keyClick(F().File1.widget(), Qt::Key_End);  // the user's selection is raised from the event loop
  EXPECT_TRUE(QTest::qWaitFor([&] { return settings->CurrentName == "c.txt"; }, 2000));
}

// Real ticks of Timer1 from here on. What each tick did is recorded as the
// tick happens, so nothing depends on how fast the machine is.
class AutoModeTicksTest : public AutoModeTest {
 protected:
  AutoModeTicksTest() {
    // Connected after the form's own handler: sees what the step did.
    QObject::connect(&F().Timer1, &platform::Timer::Tick, [this] {
      // Copies the values at the tick itself, because the name, the media mode and soundEnded can
      // all change before a test looks at them.
      ticks.push_back({settings->CurrentName, F().MMControl1.Mode(), soundEnded});
    });
    QObject::connect(&F().MMControl1, &MediaControl::Done, [this](int) { soundEnded = true; });
  }
  struct Tick {
    QString shown;
    int mode;
    bool soundEndedBefore;
  };
  // The first tick that had another file shown than b.wav.
  const Tick* StepAwayFromTheSound() const {
    // The pointer goes into ticks, so it holds until the next tick is added; callers ask for it
    // after their wait, when the event loop no longer runs.
    for (const Tick& t : ticks)
      if (t.shown != QLatin1String("b.wav")) return &t;
    return nullptr;
  }
  std::vector<Tick> ticks;
  bool soundEnded = false;
};

TEST_F(AutoModeTicksTest, EachTickStepsOnceThroughThePass) {
  Open("c:\\show");
  SetAutoInterval(1);
  F().Command7_Click(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings->AutoState == 0; }, 10000));
  // Exactly three, since the step that sets the state to 0 also stops the timer.
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].shown, "b.wav");
  EXPECT_EQ(ticks[1].shown, "c.txt");
  EXPECT_EQ(ticks[2].shown, "a.txt") << "the pass ends on the first file";
  EXPECT_FALSE(F().Timer1.Enabled());
}

TEST_F(AutoModeTicksTest, PlayingSoundHoldsTheStepBackUntilItEnds) {
  SetAutoInterval(1);
  settings->MciTimeFirst = 0;
  // Selecting a file closes the media, so b.wav has to be selected before it is played.
  F().File1.SetListIndex(1);
  PlaySound();
  F().Command7_Click(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings->CurrentName == "c.txt"; }, 10000));
  const Tick* step = StepAwayFromTheSound();
  ASSERT_NE(step, nullptr);
  EXPECT_TRUE(step->soundEndedBefore) << "the 3-second sound was cut off";
  // Ticks come every 100 ms against a 3-second sound, so several must pass without a step.
  EXPECT_GT(ticks.size(), 2u) << "ticks while the sound played were passed by";
  EXPECT_EQ(ticks.front().shown, "b.wav");
  EXPECT_EQ(ticks.front().mode, MediaControl::kModePlay);
}

TEST_F(AutoModeTicksTest, StepsKeepingToTheClockCutTheSoundOff) {
  SetAutoInterval(1);
  settings->MciTimeFirst = 1;
  F().File1.SetListIndex(1);
  PlaySound();
  F().Command7_Click(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings->CurrentName == "c.txt"; }, 10000));
  const Tick* step = StepAwayFromTheSound();
  ASSERT_NE(step, nullptr);
  // Compares addresses: the tick that left b.wav has to be the very first one recorded, about 100
  // ms into the sound.
  EXPECT_EQ(step, &ticks.front()) << "the first tick steps on";
  EXPECT_FALSE(step->soundEndedBefore);
  EXPECT_NE(step->mode, MediaControl::kModePlay);
}

TEST_F(AutoModeTest, ClickingAnotherFileStopsTheSoundFirst) {
  F().File1.SetListIndex(1);
  PlaySound();
  F().File1.SetListIndex(2);
  EXPECT_EQ(F().MMControl1.Mode(), MediaControl::kModeNotOpen);
}

// A sound that is no sound and a video cut short cannot play: no message, and
// the next tick passes them by even while steps wait for playing media.
TEST_F(AutoModeTest, MediaThatCannotPlayIsPassedByAtTheNextTick) {
  map.box().write("c/bad/a.txt", "a");
  map.box().write("c/bad/b.wav", "this is text, not a sound");
  map.box().write("c/bad/c.avi", QByteArray("RIFF\x10\x00\x00\x00AVI LIST", 16));
  map.box().write("c/bad/d.txt", "d");
  Open("c:\\bad");
  // With 0 a playing sound would hold the step back, so three steps in three calls show that
  // neither media file counts as playing.
  settings->MciTimeFirst = 0;
  F().Command7_Click(0);
  for (const char* expected : {"b.wav", "c.avi", "d.txt"}) {
    F().Timer1_Timer();
    EXPECT_EQ(settings->CurrentName, expected);
    EXPECT_FALSE(F().MMControl1.CanPlay()) << expected;
  }
  EXPECT_TRUE(ui.boxes.isEmpty());
  EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
