/*
 * Keeps the bevel settings in the frame widget, whose paint event draws them; the panel holds no
 * copy. Its getters read the frame's fields, and its setters limit a value, store it and call
 * update() to ask for a repaint. The public constructor makes the frame and hands it to the
 * private one, which passes it on to Control as the widget.
 */
#include "platform/controls/panel_3d.h"

#include <QColor>
#include <QFrame>
#include <QPainter>
#include <algorithm>

#include "platform/ui/classic_colors.h"

namespace platform {

namespace {

constexpr int kBorderGap = 2;  // pixels of background between the two bevels

// One bevel: light on the top and left edges for a raised one, dark for an
// inset one, the other way round on the bottom and right.
void DrawBevel(QPainter& painter, QRect rect, int bevel, int width) {
  if (bevel == Panel3D::kNone) return;
  const QColor light(255, 255, 255);
  const QColor dark(128, 128, 128);
  const QColor& topLeft = bevel == Panel3D::kRaised ? light : dark;
  const QColor& bottomRight = bevel == Panel3D::kRaised ? dark : light;
  // Each pass draws a ring one pixel thick and steps inside it, stopping early when a small panel
  // has no room left. The bottom and right lines are drawn last, so they take the corner pixels
  // they share.
  for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    rect.adjust(1, 1, -1, -1);
  }
}

}  // namespace

class Panel3DFrame : public QFrame {
 public:
  explicit Panel3DFrame(QWidget* parent) : QFrame(parent) {}

  int outer = Panel3D::kRaised;
  int inner = Panel3D::kNone;
  int width = 1;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    QRect edge = rect();
    DrawBevel(painter, edge, outer, width);
    // With width 1 the inner bevel starts 3 pixels in, or 2 when there is no outer one.
    if (outer != Panel3D::kNone) edge.adjust(width, width, -width, -width);
    edge.adjust(kBorderGap, kBorderGap, -kBorderGap, -kBorderGap);
    DrawBevel(painter, edge, inner, width);
  }
};

Panel3D::Panel3D(QWidget* parent) : Panel3D(new Panel3DFrame(parent)) {}

Panel3D::Panel3D(Panel3DFrame* frame) : Control(frame), frame_(frame) { SetBackColor(kLightGrey); }

int Panel3D::BevelOuter() const { return frame_->outer; }
void Panel3D::SetBevelOuter(int bevel) {
  // An unknown number becomes the nearest style: 5 gives kRaised, -1 gives kNone.
  frame_->outer = std::clamp(bevel, int{kNone}, int{kRaised});
  frame_->update();
}
int Panel3D::BevelInner() const { return frame_->inner; }
void Panel3D::SetBevelInner(int bevel) {
  frame_->inner = std::clamp(bevel, int{kNone}, int{kRaised});
  frame_->update();
}
int Panel3D::BevelWidth() const { return frame_->width; }
void Panel3D::SetBevelWidth(int pixels) {
  frame_->width = std::max(0, pixels);
  frame_->update();
}

}  // namespace platform
