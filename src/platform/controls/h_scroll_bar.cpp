/*
 * Wraps a horizontal QScrollBar and keeps no state of its own: properties read and write the Qt
 * widget directly, and its valueChanged signal is passed on as Change.
 */
#include "platform/controls/h_scroll_bar.h"

#include <QScrollBar>

#include "platform/core/base/error.h"

namespace platform {

namespace {
// The unchecked cast holds because the constructor gives Control a QScrollBar.
QScrollBar* Bar(QWidget* widget) { return static_cast<QScrollBar*>(widget); }
}  // namespace

HScrollBar::HScrollBar(QWidget* container) : Control(new QScrollBar(Qt::Horizontal, container)) {
  QScrollBar* bar = Bar(widget());
  bar->setRange(0, 32767);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setFocusPolicy(Qt::StrongFocus);  // Tab stops at it and the arrow keys move it
  bar->setInvertedControls(false);       // the Right key goes up, as the right arrow does
  connect(bar, &QScrollBar::valueChanged, this, &HScrollBar::Change);
}

int HScrollBar::Value() const { return Bar(widget())->value(); }

void HScrollBar::SetValue(int value) {
  // Checked first because QScrollBar would clamp silently: in 0..100, 150 would become 100. Both
  // ends are accepted.
  if (value < Min() || value > Max())
    throw Error(kErrInvalidPropertyValue, QStringLiteral("Invalid property value: %1").arg(value));
  Bar(widget())->setValue(value);
}

int HScrollBar::Min() const { return Bar(widget())->minimum(); }
// A minimum above the maximum pulls the maximum along: SetMin(200) on 0..100 gives 200..200.
void HScrollBar::SetMin(int min) { Bar(widget())->setMinimum(min); }
int HScrollBar::Max() const { return Bar(widget())->maximum(); }
void HScrollBar::SetMax(int max) { Bar(widget())->setMaximum(max); }
int HScrollBar::SmallChange() const { return Bar(widget())->singleStep(); }
void HScrollBar::SetSmallChange(int step) { Bar(widget())->setSingleStep(step); }
int HScrollBar::LargeChange() const { return Bar(widget())->pageStep(); }
void HScrollBar::SetLargeChange(int step) { Bar(widget())->setPageStep(step); }

}  // namespace platform
