#pragma once

#include <QString>

#include "platform/controls/control.h"

namespace platform {

// A text label with no frame or margin: its text starts at its left edge.
// With AutoSize on, it takes the width and height of its text in its font,
// measured at fractional advances, whenever the caption or the font changes.
class Label : public Control {
  Q_OBJECT
 public:
  explicit Label(QWidget* container);

  QString Caption() const;
  void SetCaption(const QString& caption);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitToText();

  bool autoSize_ = false;
};

}  // namespace platform
