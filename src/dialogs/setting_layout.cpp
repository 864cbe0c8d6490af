// The form definition of the settings dialog: every control's container,
// design place and size in twips, caption, and the tab order.

#include <QColor>
#include <memory>

#include "dialogs/setting.h"
#include "platform/ui/classic_colors.h"

namespace {

// Shortcut i's column: five to a row.
int ShortcutLeft(int i) { return 240 + (i % 5) * 960; }

}  // namespace

void Form3::DefineForm() {
  Form.SetCaption(QStringLiteral("設定"));
  Form.SetBackColor(platform::kLightGrey);
  Form.SetDesignSize(5505, 6240);
  Form.SetLeft(2385);
  Form.SetTop(2100);
  Form.SetWidth(5505);
  Form.SetHeight(6240);
  Panel3D1.Move(120, 120, 5295, 6015);
  DefineFilterFrames();
  DefineAutoFrame();
  DefineShortcutFrame();
  Command2.SetCaption(QStringLiteral("OK"));
  Command2.Move(120, 5520, 1935, 375);
  Command3.SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
  Command3.Move(2880, 5520, 2175, 375);
  DefineTabOrder();
}

// The filter, the start-up filter and the editor.
void Form3::DefineFilterFrames() {
  Frame3D1.SetCaption(QStringLiteral("ﾌｲﾙﾀ(BMP/DIB/WMF/ICO/WAV/MID/AVI等)"));
  Frame3D1.Move(120, 120, 5055, 975);
  Text1.Move(480, 360, 4215, 405);
  Frame3D5.SetCaption(QStringLiteral("起動時"));
  Frame3D5.Move(0, 1080, 1815, 855);
  Check3D3.SetCaption(QStringLiteral("全部(*.*)"));
  Check3D3.Move(120, 360, 1455, 390);
  Frame3D4.SetCaption(QStringLiteral("ﾃｷｽﾄｴﾃﾞｨﾀ"));
  Frame3D4.Move(2040, 1080, 3135, 855);
  Label3.Move(480, 360, 1215, 375);
  Command4.SetCaption(QStringLiteral("参照"));
  Command4.Move(1800, 360, 975, 375);
}

// The step time 0.1 to 10 seconds, one tenth an arrow, a second a click on the track.
void Form3::DefineAutoFrame() {
  Frame3D2.SetCaption(QStringLiteral("自動"));
  Frame3D2.Move(120, 1920, 5055, 1335);
  Label1.Move(360, 480, 855, 255);
  Label2.SetCaption(QStringLiteral("Sec"));
  Label2.Move(1320, 480, 495, 255);
  HScroll1.Move(1800, 480, 2655, 270);
  HScroll1.SetMin(1);
  HScroll1.SetMax(100);
  HScroll1.SetSmallChange(1);
  HScroll1.SetLargeChange(10);
  Check3D1.SetCaption(QStringLiteral("MCI時間優先"));
  Check3D1.Move(600, 960, 1815, 270);
  Check3D2.SetCaption(QStringLiteral("自動画像ｻｲｽﾞ"));
  Check3D2.Move(2640, 960, 2055, 270);
}

// Two rows of five: each register button above the box with its caption.
void Form3::DefineShortcutFrame() {
  Frame3D3.SetCaption(QStringLiteral("現ﾃﾞｨﾚｸﾄﾘのｼｮｰﾄｶｯﾄ登録"));
  Frame3D3.Move(120, 3360, 5055, 2055);
  for (int i = 0; i < 10; ++i) {
    const int top = i < 5 ? 360 : 1200;
    auto& button = Command1.Add(std::make_unique<platform::CommandButton>(Frame3D3.container(), i));
    button.SetCaption(QString::number(i));
    button.Move(ShortcutLeft(i), top, 735, 270);
    auto& caption =
        Text2.Add(std::make_unique<platform::TextBox>(Frame3D3.container(), platform::PaneLines::Single));
    caption.Move(ShortcutLeft(i), top + 360, 735, 405);
  }
}

// The keyboard order of Tab, first to last; panels, frames and labels take no focus.
void Form3::DefineTabOrder() {
  Form.SetTabOrder({&Command2,    &Command3,    &Text1,       &Command1[0], &Command1[1], &Command1[2],
                    &Command1[3], &Command1[4], &HScroll1,    &Check3D1,    &Command4,    &Check3D3,
                    &Text2[0],    &Text2[1],    &Text2[2],    &Text2[3],    &Text2[4],    &Command1[5],
                    &Text2[5],    &Command1[6], &Command1[7], &Command1[8], &Command1[9], &Text2[6],
                    &Text2[7],    &Text2[8],    &Text2[9],    &Check3D2});
}
