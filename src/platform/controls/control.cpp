#include "platform/controls/control.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "platform/core/twips.h"

namespace platform {

Control::Control(QWidget* widget) : widget_(widget) {
  const QRect g = widget_->geometry();
  setPixels_ = g;
  set_ = {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height())};
}

Control::Twips Control::current() const {
  const QRect g = widget_->geometry();
  if (g == setPixels_) return set_;
  return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height())};
}

void Control::apply(const Twips& t) {
  const QRect pixels(TwipsToPixels(t.left), TwipsToPixels(t.top), std::max(0, TwipsToPixels(t.width)),
                     std::max(0, TwipsToPixels(t.height)));
  set_ = t;
  setPixels_ = pixels;
  widget_->setGeometry(pixels);
}

int Control::Left() const { return current().left; }
int Control::Top() const { return current().top; }
int Control::Width() const { return current().width; }
int Control::Height() const { return current().height; }

void Control::SetLeft(int twips) {
  Twips t = current();
  t.left = twips;
  apply(t);
}
void Control::SetTop(int twips) {
  Twips t = current();
  t.top = twips;
  apply(t);
}
void Control::SetWidth(int twips) {
  Twips t = current();
  t.width = twips;
  apply(t);
}
void Control::SetHeight(int twips) {
  Twips t = current();
  t.height = twips;
  apply(t);
}
void Control::Move(int left, int top, int width, int height) { apply({left, top, width, height}); }

bool Control::Visible() const { return !widget_->isHidden(); }
void Control::SetVisible(bool visible) { widget_->setVisible(visible); }
bool Control::Enabled() const { return widget_->isEnabled(); }
void Control::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
void Control::SetTabStop(bool stop) { widget_->setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus); }

void Control::SetFont(const QFont& font) { widget_->setFont(font); }

void Control::SetBackColor(const QColor& color) {
  QPalette p = widget_->palette();
  p.setColor(widget_->backgroundRole(), color);
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
}

void Control::SetForeColor(const QColor& color) {
  QPalette p = widget_->palette();
  p.setColor(widget_->foregroundRole(), color);
  p.setColor(QPalette::Text, color);
  widget_->setPalette(p);
}

}  // namespace platform
