#pragma once

#include <QImage>
#include <QString>

#include "platform/controls/control.h"
#include "platform/picture/picture.h"

namespace platform {

class PictureBoxWidget;

// A picture box: shows its picture unscaled at the top left, cut at its
// edges, on its background (light grey unless set otherwise). With AutoSize
// on it takes the size of each picture put into it. Its widget is a plain
// container: other controls may be placed in it.
class PictureBox : public Control {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);

  // Loads a picture file (by its content: bitmap, icon). Throws Error 53, 75
  // or 481 and then keeps the picture it had.
  void LoadPicture(const QString& hostPath);

  const platform::Picture& Picture() const;
  void SetPicture(const platform::Picture& picture);

  // What the box shows of its picture: the picture drawn on the background,
  // as large as the box (without the controls inside it).
  QImage Image() const;

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

 private:
  explicit PictureBox(PictureBoxWidget* widget);
  void FitToPicture();

  PictureBoxWidget* box_;  // owned by its Qt parent
  bool autoSize_ = false;
};

}  // namespace platform
