// The automatic mode: "⇒" runs once through the file list, "⇔" repeats it,
// one file a step of Timer1; while it runs the window's navigation is locked.

#include <algorithm>

#include "main_window/form1.h"
#include "settings/settings_store.h"

namespace {

constexpr int16_t kAutoOff = 0;
constexpr int16_t kAutoOnePass = 1;
constexpr int16_t kAutoRepeat = 2;

// The state a button leads to, by button (0 "⇒", 1 "⇔") and by the state now.
constexpr int16_t kNextAutoState[2][3] = {
    {kAutoOnePass, kAutoOff, kAutoOnePass},
    {kAutoRepeat, kAutoRepeat, kAutoOff},
};

// The step time in tenths of a second, kept where the timer ticks at all and
// a 16-bit count of milliseconds holds it: 0.1 s to 32.7 s.
constexpr int kMinAutoInterval = 1;
constexpr int kMaxAutoInterval = 327;

bool IsAutoState(int16_t state) { return state >= kAutoOff && state <= kAutoRepeat; }

}  // namespace

void Form1::ApplyAutoInterval() {
  Timer1.SetInterval(std::clamp<int>(settings_.AutoInterval, kMinAutoInterval, kMaxAutoInterval) * 100);
}

void Form1::Command7_Click(int Index) {
  if (File1.ListCount() == 0) return;
  if (Index < 0 || Index > 1 || !IsAutoState(settings_.AutoState)) return;
  settings_.AutoState = kNextAutoState[Index][settings_.AutoState];
  UpdateAutoControls();
}

void Form1::UpdateAutoControls() {
  const int16_t state = settings_.AutoState;
  if (!IsAutoState(state)) return;
  const bool free = state == kAutoOff;
  Command7[0].SetCaption(state == kAutoOnePass ? QStringLiteral("■") : QStringLiteral("⇒"));
  Command7[1].SetCaption(state == kAutoRepeat ? QStringLiteral("■") : QStringLiteral("⇔"));
  Timer1.SetEnabled(!free);
  Ather_idm.SetEnabled(free);
  Drive1.SetEnabled(free);
  Dir1.SetEnabled(free);
  Command1.ForEach([free](platform::CommandButton& b) { b.SetEnabled(free); });
  for (platform::CommandButton* b : {&Command2, &Command3, &Command4, &Command5, &Command6})
    b->SetEnabled(free);
}

void Form1::Timer1_Timer() {
  if (settings_.AutoState == kAutoOff || File1.ListCount() == 0) {
    settings_.AutoState = kAutoOff;
    UpdateAutoControls();
    return;
  }
  // A playing sound or video holds the step back unless steps keep to the clock.
  if (MMControl1.Mode() == platform::MediaControl::kModePlay && settings_.MciTimeFirst == 0) return;

  int next = File1.ListIndex() + 1;
  if (File1.ListIndex() >= File1.ListCount() - 1) {
    if (settings_.AutoState == kAutoOnePass)
      settings_.AutoState = kAutoOff;  // the pass ends on the first file
    UpdateAutoControls();
    next = 0;
  }
  // Selecting another entry raises File1_Click, which already shows it; the
  // step shows it once more, as the original does.
  File1.SetListIndex(next);
  UpdateCurrentFile();
  ShowFile();
}
