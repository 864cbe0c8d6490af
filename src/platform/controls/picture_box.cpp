#include "platform/controls/picture_box.h"

#include <QPainter>
#include <QWidget>

#include "platform/picture/picture_file.h"

namespace platform {

// The widget draws the picture it holds; the controls inside it are its children.
class PictureBoxWidget : public QWidget {
 public:
  using QWidget::QWidget;

  platform::Picture picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    picture.Draw(painter);
  }
};

PictureBox::PictureBox(QWidget* parent) : PictureBox(new PictureBoxWidget(parent)) {}

PictureBox::PictureBox(PictureBoxWidget* widget) : Control(widget), box_(widget) {
  SetBackColor(QColor(192, 192, 192));
}

void PictureBox::LoadPicture(const QString& hostPath) { SetPicture(LoadPictureFile(hostPath)); }

const Picture& PictureBox::Picture() const { return box_->picture; }

void PictureBox::SetPicture(const platform::Picture& picture) {
  box_->picture = picture;
  if (autoSize_) FitToPicture();
  box_->update();
}

QImage PictureBox::Image() const {
  const QSize size = box_->size();
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(box_->palette().color(box_->backgroundRole()));
  QPainter painter(&image);
  box_->picture.Draw(painter);
  return image;
}

void PictureBox::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) FitToPicture();
}

void PictureBox::FitToPicture() {
  if (box_->picture.isNull()) return;
  const QSize twips = box_->picture.sizeTwips();
  Move(Left(), Top(), twips.width(), twips.height());
}

}  // namespace platform
