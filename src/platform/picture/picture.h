#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

#include "platform/metafile/metafile.h"

class QPainter;

namespace platform {

// A picture as a picture box holds it: nothing, a bitmap (BMP, DIB, and every
// image Qt's readers decode: PNG, JPEG, SVG ...), an icon (with its
// transparency) or a metafile. A bitmap may be an animation's first frame.
// A value; copies share the data.
class Picture {
 public:
  enum class Kind { None, Bitmap, Icon, Metafile };

  // The file of an animated bitmap, for a player to show its frames from:
  // its bytes, the format Qt's reader knows it by, the size frames show at.
  struct Animation {
    QByteArray bytes;
    QByteArray format;
    QSize size;
  };

  Picture() = default;
  static Picture FromBitmap(QImage image);
  static Picture FromIcon(QImage image);
  static Picture FromMetafile(platform::Metafile metafile);
  static Picture FromAnimation(QImage firstFrame, Animation animation);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::None; }

  // A w × h pixel picture is w × 15 by h × 15 twips; a metafile tells its own.
  QSize sizeTwips() const;
  // The logical pixels it covers when drawn unscaled.
  QSize sizePixels() const;
  // The decoded pixels of a bitmap or icon (null for a metafile).
  const QImage& image() const { return image_; }
  // The animation a bitmap is the first frame of, or null.
  const Animation* animation() const { return animation_.get(); }
  // The metafile, or null.
  const platform::Metafile* metafile() const { return metafile_ ? &*metafile_ : nullptr; }

  // Draws the picture unscaled with its top left corner at (0, 0); an icon's
  // transparent parts leave what is under them.
  void Draw(QPainter& painter) const;
  // The picture drawn on a background, at its own size.
  QImage ToImage(const QColor& background) const;

 private:
  Picture(Kind kind, QImage image);

  Kind kind_ = Kind::None;
  QImage image_;
  std::optional<platform::Metafile> metafile_;
  std::shared_ptr<const Animation> animation_;
};

}  // namespace platform
