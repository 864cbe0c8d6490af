// The form definition of the main window: every control's design place and
// size in twips, caption, stored font and colour, the menu tree and the tab
// order. Form_Load and Form_Resize move the window and the panes afterwards.

#include <QColor>
#include <algorithm>

#include "main_window/form1.h"
#include "platform/core/twips.h"
#include "platform/ui/classic_colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/program_icon.h"

namespace {

struct Design {
  const char* caption;
  int left, top, width, height;
};

void Place(platform::CommandButton& button, const Design& d) {
  button.SetCaption(QString::fromUtf8(d.caption));
  button.Move(d.left, d.top, d.width, d.height);
}

}  // namespace

void Form1::DefineWindow() {
  Form.SetCaption(QStringLiteral("Quorvin!!"));
  Form.SetIcon(platform::ProgramIcon());
  Form.SetBackColor(platform::kLightGrey);
  Form.SetDesignSize(4530, 3360);
  Form.SetLeft(1050);
  Form.SetTop(1905);
  Form.SetWidth(4530);
  Form.SetHeight(3360);
}

void Form1::DefineMenus() {
  const std::pair<platform::MenuItem*, const char*> items[] = {
      {&File_idm, "ﾌｧｲﾙ"},
      {&CBCopy_idm, "CBｺﾋﾟｰ"},
      {&Dmfile_idm, "ﾌｧｲﾙ作成"},
      {&Sep1, "-"},
      {&End_idm, "終了"},
      {&Ather_idm, "他"},
      {&Setting_idm, "設定"},
      {&Sep2, "-"},
      {&Nonfil_idm, "ﾌｲﾙﾀなし"},
      {&Exted_idm, "ｴﾃﾞｨﾀ"},
      {&Sep4, "-"},
      {&About_idm, "About"},
  };
  for (const auto& [item, caption] : items) item->SetCaption(QString::fromUtf8(caption));
}

// Two rows of five, numbered row by row; the second row is 15 twips taller.
void Form1::DefineShortcutButtons() {
  for (int i = 0; i < 10; ++i) {
    const int top = i < 5 ? 0 : 240;
    const int height = i < 5 ? 255 : 270;
    Command1[i].SetCaption(QString::number(i));
    Command1[i].Move((i % 5) * 360, top, 375, height);
  }
}

void Form1::DefineButtonColumn() {
  Place(Command7[0], {"⇒", 1800, 0, 375, 270});
  Place(Command7[1], {"⇔", 1800, 240, 375, 270});
  Place(Command8[0], {"L", 1800, 600, 375, 270});
  Place(Command8[1], {"M", 1800, 840, 375, 270});
  Place(Command8[2], {"S", 1800, 1080, 375, 270});
  Command8.ForEach([](platform::CommandButton& b) { b.SetFont(platform::SystemFont()); });
  Place(Command9, {"Sv", 1800, 1320, 375, 270});
  Place(Command10, {"Cp", 1800, 1680, 375, 270});
  Place(Command11, {"Sw", 1800, 1920, 375, 270});
  Place(Command12, {"Nw", 1800, 2160, 375, 270});
  Place(Command13, {"Ac", 1800, 2400, 375, 270});
  Place(Command14, {"Ct", 1800, 2640, 375, 270});
  Place(Command15, {"Pt", 1800, 2880, 375, 270});
  Place(Command16, {"Sv", 1800, 3120, 375, 270});
}

void Form1::DefineFileButtons() {
  Place(Command2, {"Cp", 0, 3120, 375, 270});
  Place(Command3, {"Del", 360, 3120, 375, 270});
  Place(Command4, {"Rn", 720, 3120, 375, 270});
  Place(Command5, {"Rd", 1080, 3120, 375, 270});
  Place(Command6, {"Md", 1440, 3120, 375, 270});
}

void Form1::DefineTimer() {
  Timer1.SetEnabled(false);
  Timer1.SetInterval(1000);
}

void Form1::DefineLists() {
  Drive1.Move(0, 480, 1815, 390);
  Dir1.Move(0, 840, 1815, 930);
  File1.Move(0, 1755, 1815, 1380);
}

void Form1::DefineMediaControl() { MMControl1.Move(0, 3480, 3540, 330); }

void Form1::DefineViewPanes() {
  Picture1.Move(2280, 120, 855, 735);
  Picture1.SetAutoSize(true);
  Text1.Move(2280, 960, 975, 855);
  Text1.SetFont(platform::MinchoFont());
  Text1.SetForeColor(QColor(0, 0, 64));
  Text2.Move(2280, 1920, 975, 855);
  Text2.SetFont(platform::MinchoFont());
  DefineRuler();
}

// One mark per text column, in the text panes' font. The panes draw their
// first column kTextInset inside their left edge, which lies at 2150 at run
// time; the label starts there too, and the strip is widened to show all 80
// marks where the font's columns are wider than the 6 pixels designed for.
void Form1::DefineRuler() {
  constexpr int kTextInset = platform::PixelsToTwips(5);
  Picture2.Move(2175, 3120, 7695, 255);
  Picture2.SetBackColor(platform::kLightGrey);
  Label1.SetFont(platform::MinchoFont());
  Label1.SetBackColor(platform::kLightGrey);
  Label1.Move(0, 0, 7200, 195);
  Label1.SetAutoSize(true);
  Label1.SetCaption(
      QStringLiteral("....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8"));
  Label1.SetLeft(platform::PixelsToTwips(platform::TwipsToPixels(kPaneLeft) +
                                         platform::TwipsToPixels(kTextInset) -
                                         platform::TwipsToPixels(Picture2.Left())));
  Picture2.SetWidth(std::max(Picture2.Width(), Label1.Left() + Label1.Width()));
}

// The keyboard order of Tab, first to last. The picture boxes take the focus
// too, as their classic counterparts do.
void Form1::DefineTabOrder() {
  Picture1.SetTabStop(true);
  Picture2.SetTabStop(true);
  Form.SetTabOrder({&File1,       &Dir1,        &Drive1,      &MMControl1,  &Command1[4], &Command1[0],
                    &Command1[1], &Command1[2], &Command1[3], &Command3,    &Command4,    &Command5,
                    &Command6,    &Command2,    &Command1[5], &Command1[6], &Command1[7], &Command1[8],
                    &Command1[9], &Command7[0], &Command7[1], &Command8[0], &Picture1,    &Command8[1],
                    &Command8[2], &Command9,    &Command10,   &Command11,   &Command12,   &Command13,
                    &Command14,   &Command15,   &Command16,   &Text1,       &Text2,       &Picture2});
}
