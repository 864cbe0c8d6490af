#include "platform/controls/picture_box.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "platform/controls/classic_colors.h"
#include "platform/core/twips.h"
#include "platform/picture/picture_file.h"

namespace platform {

// The widget draws the picture it holds; the controls inside it are its children.
// A metafile is played once into an image of the box's size, which every paint
// then copies: playing its records again on each expose costs tens of
// milliseconds for an equation. The image is made anew when the picture, the
// box's size or its background changes.
class PictureBoxWidget : public QWidget {
 public:
  using QWidget::QWidget;

  const platform::Picture& picture() const { return picture_; }
  void SetPicture(const platform::Picture& picture) {
    picture_ = picture;
    cache_ = QImage();
    update();
  }

  // `area` of the box from its top left: the background with the picture drawn
  // on it, at `scale` device pixels a logical pixel.
  QImage Draw(QSize area, qreal scale) const {
    if (area.isEmpty()) return {};
    QImage image(area * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    picture_.Draw(painter);
    return image;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (picture_.kind() != platform::Picture::Kind::Metafile) {
      picture_.Draw(painter);  // a bitmap is drawn as a copy already
      return;
    }
    // Only the part of the box the picture covers, its last part-pixels
    // included, and no further than can be seen: a picture larger than the
    // window is shown cut, and its image is no larger than the window.
    const QSize twips = picture_.sizeTwips();
    const QSize covered((twips.width() + kTwipsPerPixel - 1) / kTwipsPerPixel,
                        (twips.height() + kTwipsPerPixel - 1) / kTwipsPerPixel);
    const QRect seen = InsideContainers();
    const QSize shown = size().boundedTo(covered).boundedTo(QSize(seen.right() + 1, seen.bottom() + 1));
    const qreal scale = devicePixelRatioF();
    if (cache_.isNull() || cache_.devicePixelRatio() != scale || cache_.size() != shown * scale)
      cache_ = Draw(shown, scale);
    painter.drawImage(QPoint(0, 0), cache_);
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) cache_ = QImage();
    QWidget::changeEvent(event);
  }

 private:
  // The part of the box its containers leave to be seen, up to its window's
  // edges, whether or not the window is shown.
  QRect InsideContainers() const {
    QRect inside = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
      offset += w->pos();
      inside &= w->parentWidget()->rect().translated(-offset);
    }
    return inside;
  }

  platform::Picture picture_;
  QImage cache_;
};

PictureBox::PictureBox(QWidget* parent) : PictureBox(new PictureBoxWidget(parent)) {}

PictureBox::PictureBox(PictureBoxWidget* widget) : Control(widget), box_(widget) { SetBackColor(kLightGrey); }

void PictureBox::LoadPicture(const QString& hostPath) { SetPicture(LoadPictureFile(hostPath)); }

const Picture& PictureBox::Picture() const { return box_->picture(); }

void PictureBox::SetPicture(const platform::Picture& picture) {
  box_->SetPicture(picture);
  if (autoSize_) FitToPicture();
}

QImage PictureBox::Image() const { return box_->Draw(box_->size(), 1.0); }

void PictureBox::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) FitToPicture();
}

void PictureBox::FitToPicture() {
  if (box_->picture().isNull()) return;
  const QSize twips = box_->picture().sizeTwips();
  Move(Left(), Top(), twips.width(), twips.height());
}

}  // namespace platform
