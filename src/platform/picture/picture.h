#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

namespace platform {

// A picture as a picture box holds it: nothing, a bitmap (BMP, DIB) or an
// icon (with its transparency). A value; copies share the pixels.
class Picture {
 public:
  enum class Kind { None, Bitmap, Icon };

  Picture() = default;
  static Picture FromBitmap(QImage image);
  static Picture FromIcon(QImage image);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::None; }

  // A w × h pixel picture is w × 15 by h × 15 twips.
  QSize sizeTwips() const;
  // The logical pixels it covers when drawn unscaled.
  QSize sizePixels() const;
  // The decoded pixels of a bitmap or icon.
  const QImage& image() const { return image_; }

  // Draws the picture unscaled with its top left corner at (0, 0); an icon's
  // transparent parts leave what is under them.
  void Draw(QPainter& painter) const;
  // The picture drawn on a background, at its own size.
  QImage ToImage(const QColor& background) const;

 private:
  Picture(Kind kind, QImage image);

  Kind kind_ = Kind::None;
  QImage image_;
};

}  // namespace platform
