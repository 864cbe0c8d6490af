#pragma once

#include <QObject>
#include <QRect>

#include "platform/controls/twips_geometry.h"

class QColor;
class QFont;
class QWidget;

namespace platform {

// Base of every control class. A control wraps one Qt widget and offers the
// properties, methods and events the logic uses, under their classic names.
//
// Rules every control keeps:
// - Geometry is in twips, relative to the client area of the container;
//   15 twips are one logical pixel. A value set from code reads back exactly
//   as long as the widget has not been moved or sized otherwise.
// - Setting a property from code to a different value raises the control's
//   event (a Qt signal, delivered directly) before the setter returns;
//   setting the same value raises nothing; a user's action raises the same
//   events. Handlers may nest.
// - The widget belongs to its Qt parent (the container); the control object
//   belongs to whoever created it and must not outlive the widget's parent.
class Control : public QObject, public TwipsGeometry {
  Q_OBJECT
 public:
  QWidget* widget() const { return widget_; }

  // Left, Top, Width and Height come from TwipsGeometry.
  void Move(int left, int top, int width, int height);

  bool Visible() const;  // the control's own flag, also while its window is hidden
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetFocus();
  // Whether Tab stops at the control; buttons, lists and text boxes do by
  // their nature, a box that only shows something does when asked.
  void SetTabStop(bool stop);

  void SetFont(const QFont& font);
  void SetBackColor(const QColor& color);
  void SetForeColor(const QColor& color);

 protected:
  explicit Control(QWidget* widget);

 private:
  QRect GeometryPixels() const override;
  void ApplyGeometry(const Twips& t) override;

  QWidget* widget_;
};

}  // namespace platform
