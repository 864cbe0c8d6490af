#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/controls/twips_geometry.h"

class QColor;
class QWidget;

namespace platform {

// A modal dialog window: a fixed dialog frame with a caption and no control
// box (no system menu, no close, minimise or maximise button); it cannot be
// sized.
//
// Left and Top are the frame's place on the screen in twips; Width and
// Height are the size of its client area, the container of its controls,
// so the controls keep their room whatever frame the desktop adds.
//
// ShowModal shows it and returns once it is closed; meanwhile the other
// windows of the program take no input. Close closes it from code and raises
// nothing. Unload is raised when the desktop closes it (the window manager's
// close, Alt+F4), before ShowModal returns. Escape and Enter do nothing by
// themselves: they reach the dialog's controls only.
class DialogWindow : public QObject, public TwipsGeometry {
  Q_OBJECT
 public:
  // owner: the window the dialog belongs to and stays above; may be null.
  explicit DialogWindow(QWidget* owner = nullptr);
  ~DialogWindow() override;

  QWidget* widget() const;  // the dialog, which is also its controls' container
  QWidget* client() const { return widget(); }

  QString Caption() const;
  void SetCaption(const QString& caption);
  void SetBackColor(const QColor& color);

  void ShowModal();
  void Close();

 signals:
  void Unload();

 private:
  class Window;

  QRect geometryPixels() const override;
  void applyGeometry(const Twips& t) override;

  std::unique_ptr<Window> window_;
};

}  // namespace platform
