/*
 * Passes a control's properties on to its one Qt widget and converts its geometry from twips to
 * pixels. ApplyGeometry, which Move also uses, records the twips asked for beside the pixels they
 * became, so a later read can return the exact twips while the widget still has those pixels.
 */
#include "platform/controls/control.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "platform/core/twips.h"
#include "platform/ui/program_palette.h"

namespace platform {

// Every colour the control shows is the program's, set on it, so neither the
// desktop's palette nor the application's reaches it.
Control::Control(QWidget* widget) : widget_(widget) {
  widget_->setPalette(ProgramPalette());
  RememberPixels(widget_->geometry());
}

QRect Control::GeometryPixels() const { return widget_->geometry(); }

void Control::ApplyGeometry(const Twips& t) {
  // A width of -150 twips is -10 pixels and becomes 0; left and top may stay negative.
  const QRect pixels(TwipsToPixels(t.left), TwipsToPixels(t.top), std::max(0, TwipsToPixels(t.width)),
                     std::max(0, TwipsToPixels(t.height)));
  // Recorded before the widget moves: setGeometry sends a visible widget its move and resize
  // events at once, and their handlers may read the geometry.
  Remember(t, pixels);
  widget_->setGeometry(pixels);
}

void Control::Move(int left, int top, int width, int height) { ApplyGeometry({left, top, width, height}); }

bool Control::Visible() const { return !widget_->isHidden(); }
void Control::SetVisible(bool visible) { widget_->setVisible(visible); }
bool Control::Enabled() const { return widget_->isEnabled(); }
void Control::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
// Either policy replaces the widget's own, so a click no longer gives it the focus.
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
  // Lists and text boxes draw their text in the Text role, whatever their foreground role is.
  p.setColor(QPalette::Text, color);
  widget_->setPalette(p);
}

}  // namespace platform
