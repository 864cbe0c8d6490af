#include "platform/controls/label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

#include "platform/core/twips.h"

namespace platform {

namespace {
QLabel* Text(QWidget* widget) { return static_cast<QLabel*>(widget); }
}  // namespace

Label::Label(QWidget* container) : Control(new QLabel(container)) {
  QLabel* label = Text(widget());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  label->setIndent(0);
  label->installEventFilter(this);
}

QString Label::Caption() const { return Text(widget())->text(); }

void Label::SetCaption(const QString& caption) {
  Text(widget())->setText(caption);
  if (autoSize_) FitToText();
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  if (autoSize_) FitToText();
}

bool Label::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::FontChange && autoSize_) FitToText();
  return false;
}

void Label::FitToText() {
  // Fractional advances: a half-width column of IPAMincho at 9.75 pt is 6.5 px,
  // and rounding each one would make a ruler drift from the text it marks.
  const QFontMetricsF metrics(widget()->font());
  const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(Caption())));
  const int height = static_cast<int>(std::ceil(metrics.height()));
  SetWidth(PixelsToTwips(width));
  SetHeight(PixelsToTwips(height));
}

}  // namespace platform
