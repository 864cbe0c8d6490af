// The viewing area: which panes show, where they lie, and fitting the window
// to a picture once per file selection.
#include <algorithm>

#include "main_window/form1.h"
#include "settings/settings_store.h"

namespace {

constexpr int kNarrowestInner = 2151;  // an inner width below this gives the text panes the width 1
constexpr int kRulerHeight = 255;
constexpr int kFitExtraWidth = 2300;
constexpr int kFitExtraHeight = 750;

}  // namespace

void Form1::ShowPanes() {
  if (settings_.ViewKind == SettingsStore::kViewMedia) return;  // the panes keep the look of the file before
  const int layout = settings_.TextLayout;
  const bool text = settings_.ViewKind == SettingsStore::kViewText;
  const bool ruler = text && (layout == SettingsStore::kLayoutBoth || layout == SettingsStore::kLayoutSecond);
  Text1.SetVisible(text && (layout == SettingsStore::kLayoutFirst || layout == SettingsStore::kLayoutBoth));
  Text2.SetVisible(ruler);
  Picture1.SetVisible(settings_.ViewKind == SettingsStore::kViewPicture);
  Picture2.SetVisible(ruler);
  Label1.SetVisible(ruler);
  ArrangePanes();
}

void Form1::ArrangePanes() {
  if (Form.WindowState() == platform::FormWindow::kNormal) {
    // A picture still being decoded is fitted to when it is ready.
    const bool pictureReady = !Picture1.Loading();
    if (settings_.ViewKind == SettingsStore::kViewPicture && settings_.AutoImageSize != 0 && !SizeSettled &&
        pictureReady) {
      // Settled first: the resizes below raise ArrangePanes again, which must not fit twice.
      // The window grows no further than its screen's room; a larger picture
      // is shown cut.
      SizeSettled = true;
      const int height = Picture1.Height() < settings_.RectS.Height ? settings_.RectS.Height
                                                                    : Picture1.Height() + kFitExtraHeight;
      Form.SetWidth(std::min(Picture1.Width() + kFitExtraWidth, Form.AvailableWidth()));
      Form.SetHeight(std::min(height, Form.AvailableHeight()));
    } else if (settings_.ViewKind != SettingsStore::kViewPicture && !SizeSettled) {
      ApplyWindowPos();
      SizeSettled = true;
    }
  }

  const int inner = Form.ScaleWidth();
  const int w = inner < kNarrowestInner ? 1 : inner - kPaneLeft;
  const int h = Form.ScaleHeight();
  // Heights below 0 (a window lower than the ruler) are set as 0. Halves are cut.
  const int half = std::max(0, (h - kRulerHeight) / 2);
  const int belowRuler = std::max(0, h - kRulerHeight);
  const int layout = settings_.TextLayout;
  if (layout < SettingsStore::kLayoutFirst || layout > SettingsStore::kLayoutSecond)
    return;  // any other arrangement places nothing
  Picture1.Move(kPaneLeft, 0, Picture1.Width(), Picture1.Height());
  if (layout == SettingsStore::kLayoutFirst) {
    Text1.Move(kPaneLeft, 0, w, h);
    Text2.Move(kPaneLeft, 0, w, h);  // under Text1, hidden in this arrangement
  } else if (layout == SettingsStore::kLayoutBoth) {
    Text1.Move(kPaneLeft, 0, w, half);
    Text2.Move(kPaneLeft, (h + kRulerHeight) / 2, w, half);
    Picture2.SetTop(Text2.Top() - kRulerHeight);
  } else {
    Text1.Move(kPaneLeft, 0, w, belowRuler);
    Text2.Move(kPaneLeft, kRulerHeight, w, belowRuler);
    Picture2.SetTop(0);
  }
}

void Form1::Form_Resize() { ArrangePanes(); }

// A picture larger than this is decoded reduced to fit: the window fitted to
// it then shows it whole. Never less than a small window's room.
QSize Form1::PictureBound() const {
  constexpr QSize kLeast(320 * 15, 240 * 15);
  return QSize(Form.AvailableWidth() - kFitExtraWidth, Form.AvailableHeight() - kFitExtraHeight)
      .expandedTo(kLeast);
}
