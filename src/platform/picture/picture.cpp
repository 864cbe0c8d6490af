/*
 * Holds a picture in one of two forms, decoded pixels or a metafile, and gives both the same
 * interface for size and drawing. The factories set the kind together with the member that goes
 * with it, and the size and drawing methods ask for the metafile first and fall back on the
 * pixels. ToImage builds on sizePixels and Draw, so it serves both forms alike.
 */
#include "platform/picture/picture.h"

#include <QPainter>

#include "platform/core/twips.h"

namespace platform {

Picture::Picture(Kind kind, QImage image) : kind_(kind), image_(std::move(image)) {
  image_.setDevicePixelRatio(1.0);  // one image pixel is one logical pixel
}

Picture Picture::FromBitmap(QImage image) { return Picture(Kind::Bitmap, std::move(image)); }
Picture Picture::FromIcon(QImage image) { return Picture(Kind::Icon, std::move(image)); }

Picture Picture::FromMetafile(platform::Metafile metafile) {
  // The image stays null here, which is how image() comes to give a null image for a metafile.
  Picture picture(Kind::Metafile, QImage());
  picture.metafile_ = std::move(metafile);
  return picture;
}

Picture Picture::FromAnimation(QImage firstFrame, Animation animation) {
  Picture picture(Kind::Bitmap, std::move(firstFrame));
  // Held as shared and const, so copies of the picture point at one animation that none of them
  // can change.
  picture.animation_ = std::make_shared<const Animation>(std::move(animation));
  return picture;
}

QSize Picture::sizeTwips() const {
  if (metafile_) return metafile_->sizeTwips();
  const QSize pixels = sizePixels();
  return {PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height())};
}

QSize Picture::sizePixels() const {
  if (metafile_) return metafile_->sizePixels();
  return isNull() ? QSize(0, 0) : image_.size();
}

void Picture::Draw(QPainter& painter) const {
  if (metafile_) {
    const QSize twips = metafile_->sizeTwips();
    // Dividing by a double keeps the fraction of a pixel: at 15 twips to a pixel, 100 twips give
    // about 6.67 pixels, not 6.
    metafile_->Render(painter, QRectF(0, 0, twips.width() / double{kTwipsPerPixel},
                                      twips.height() / double{kTwipsPerPixel}));
  } else if (!image_.isNull()) {
    painter.drawImage(QPoint(0, 0), image_);
  }
}

QImage Picture::ToImage(const QColor& background) const {
  if (isNull()) return {};
  // The format has no alpha channel, so the background must be filled in before drawing for an
  // icon's transparent parts to show it.
  QImage out(sizePixels(), QImage::Format_RGB32);
  out.fill(background);
  QPainter painter(&out);
  Draw(painter);
  return out;
}

}  // namespace platform
