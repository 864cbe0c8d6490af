#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/controls/control.h"
#include "platform/picture/picture.h"

namespace platform {

class PictureBoxWidget;
class PictureLoader;

// A picture box: shows its picture unscaled at the top left, cut at its
// edges, on its background (light grey unless set otherwise). With AutoSize
// on it takes the size of each picture put into it. Its widget is a plain
// container: other controls may be placed in it. An animated picture plays
// while the box is shown.
class PictureBox : public Control {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  ~PictureBox() override;

  // Loads a picture file (by its content: bitmap, icon, metafile, image).
  // Throws Error 53, 75 or 481 and then keeps the picture it had.
  void LoadPicture(const QString& hostPath);
  // Loads a picture file reduced to fit `boundTwips` where it is larger (see
  // DecodeImage). One decoded already (DecodeAhead, or loaded before and kept
  // in the memory-bounded cache), or one that decodes quickly
  // (DecodesQuickly), is loaded at once,
  // as above, and gives true. Another is decoded on a worker thread and gives
  // false: the box keeps the picture it has until the new one is decoded,
  // takes it then, and raises Loaded (false, its picture kept, when the file
  // holds no picture). Setting or loading another picture, or CancelLoading,
  // drops a decode under way without an event.
  bool LoadPicture(const QString& hostPath, QSize boundTwips);
  void CancelLoading();
  bool Loading() const;  // a decode is under way
  // Decodes these files on the worker thread while no picture is being
  // loaded, for LoadPicture with the same bound to take them at once; files
  // changed since are decoded again. Replaces the files asked for before.
  void DecodeAhead(const QStringList& hostPaths, QSize boundTwips);
  // Forgets every picture decoded ahead, and stops decoding ahead.
  void DropDecoded();
  int DecodedCount() const;  // pictures held decoded, ahead or before
  bool Playing() const;      // an animation is playing

  const platform::Picture& Picture() const;
  void SetPicture(const platform::Picture& picture);

  // What the box shows of its picture: the picture drawn on the background,
  // as large as the box (without the controls inside it).
  QImage Image() const;

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

 signals:
  void Loaded(bool loaded);

 private:
  explicit PictureBox(PictureBoxWidget* widget);
  void FitToPicture();

  PictureBoxWidget* box_;  // owned by its Qt parent
  bool autoSize_ = false;
  std::unique_ptr<PictureLoader> loader_;  // made for the first picture decoded on a worker
};

}  // namespace platform
