#include "platform/controls/panel_3d.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace platform {

namespace {

const QColor kLightGrey(192, 192, 192);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

// The panel's surface: it draws its bevel over the background it fills.
class BevelledSurface : public QWidget {
 public:
  explicit BevelledSurface(QWidget* parent) : QWidget(parent) {}

  Panel3D::Bevel bevel = Panel3D::kRaised;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (bevel == Panel3D::kNone) return;
    QPainter painter(this);
    const QRect r = rect();
    const QColor topLeft = bevel == Panel3D::kRaised ? kHighlight : kShadow;
    const QColor bottomRight = bevel == Panel3D::kRaised ? kShadow : kHighlight;
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
};

BevelledSurface* Surface(QWidget* widget) { return static_cast<BevelledSurface*>(widget); }

}  // namespace

Panel3D::Panel3D(QWidget* container) : Control(new BevelledSurface(container)) { SetBackColor(kLightGrey); }

Panel3D::Bevel Panel3D::BevelOuter() const { return Surface(widget())->bevel; }

void Panel3D::SetBevelOuter(Bevel bevel) {
  Surface(widget())->bevel = bevel;
  widget()->update();
}

}  // namespace platform
