#include "platform/controls/picture_box.h"

#include <QBuffer>
#include <QEvent>
#include <QMovie>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "platform/core/twips.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/picture_loader.h"
#include "platform/ui/classic_colors.h"

namespace platform {

// The widget draws the picture it holds; the controls inside it are its children.
// A metafile is played once into an image of the box's size, which every paint
// then copies: playing its records again on each expose costs tens of
// milliseconds for an equation. The image is made anew when the picture, the
// box's size or its background changes. An animation plays while the box
// is shown (a player made for each animated picture), and pauses while it is
// hidden.
class PictureBoxWidget : public QWidget {
 public:
  using QWidget::QWidget;

  const platform::Picture& picture() const { return picture_; }
  void SetPicture(const platform::Picture& picture) {
    picture_ = picture;
    cache_ = QImage();
    movie_.reset();
    frames_.reset();
    if (const platform::Picture::Animation* animation = picture_.animation()) {
      frames_ = std::make_unique<QBuffer>();
      frames_->setData(animation->bytes);
      movie_ = std::make_unique<QMovie>(frames_.get(), animation->format);
      movie_->setScaledSize(animation->size);
      QObject::connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
      if (isVisible()) movie_->start();
    }
    update();
  }
  const QMovie* movie() const { return movie_.get(); }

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
    if (movie_ && movie_->state() != QMovie::NotRunning) {
      painter.drawImage(QPoint(0, 0), movie_->currentImage());
      return;
    }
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
  void showEvent(QShowEvent* event) override {
    if (movie_ && movie_->state() == QMovie::Paused) movie_->setPaused(false);
    if (movie_ && movie_->state() == QMovie::NotRunning) movie_->start();
    QWidget::showEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    if (movie_ && movie_->state() == QMovie::Running) movie_->setPaused(true);
    QWidget::hideEvent(event);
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
  std::unique_ptr<QBuffer> frames_;  // the animation's file, read by movie_
  std::unique_ptr<QMovie> movie_;    // declared after frames_: destroyed first
};

PictureBox::PictureBox(QWidget* parent) : PictureBox(new PictureBoxWidget(parent)) {}

PictureBox::PictureBox(PictureBoxWidget* widget) : Control(widget), box_(widget) { SetBackColor(kLightGrey); }

PictureBox::~PictureBox() = default;

void PictureBox::LoadPicture(const QString& hostPath) { SetPicture(LoadPictureFile(hostPath)); }

namespace {

QSize PixelsOf(QSize twips) { return {TwipsToPixels(twips.width()), TwipsToPixels(twips.height())}; }

}  // namespace

bool PictureBox::LoadPicture(const QString& hostPath, QSize boundTwips) {
  CancelLoading();
  const QSize bound = PixelsOf(boundTwips);
  if (loader_) {
    if (std::optional<platform::Picture> decoded = loader_->cache().Find(hostPath, bound)) {
      SetPicture(*decoded);
      return true;
    }
  }
  if (DecodesQuickly(hostPath)) {
    SetPicture(LoadPictureFile(hostPath, bound));
    return true;
  }
  if (!loader_) loader_ = std::make_unique<PictureLoader>();
  loader_->Load(hostPath, bound, [this](std::optional<platform::Picture> picture) {
    if (picture) SetPicture(*picture);
    emit Loaded(picture.has_value());
  });
  return false;
}

void PictureBox::DecodeAhead(const QStringList& hostPaths, QSize boundTwips) {
  if (!loader_) loader_ = std::make_unique<PictureLoader>();
  loader_->DecodeAhead(hostPaths, PixelsOf(boundTwips));
}

void PictureBox::DropDecoded() {
  if (loader_) loader_->DropDecoded();
}

int PictureBox::DecodedCount() const { return loader_ ? loader_->cache().count() : 0; }

void PictureBox::CancelLoading() {
  if (loader_) loader_->Cancel();
}

bool PictureBox::Loading() const { return loader_ && loader_->Busy(); }

bool PictureBox::Playing() const { return box_->movie() && box_->movie()->state() == QMovie::Running; }

const Picture& PictureBox::Picture() const { return box_->picture(); }

void PictureBox::SetPicture(const platform::Picture& picture) {
  CancelLoading();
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
