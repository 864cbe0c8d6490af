#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/controls/twips_geometry.h"

class QColor;
class QEventLoop;
class QIcon;
class QMenuBar;
class QWidget;

namespace platform {

class Control;

// A top-level window with a menu bar: the form the logic's controls live on.
//
// Left, Top, Width and Height are the outer frame in twips, screen
// coordinates; ScaleWidth and ScaleHeight are the client area below the menu
// bar, the container of the controls. As with every control, a rectangle set
// from code reads back exactly while the window has not been moved or sized
// otherwise. The frame a window manager (or the offscreen platform) adds once
// the window is shown is taken into the outer size that was set.
//
// A rectangle the screen cannot take is not shown as given: a width or height
// below 1 pixel takes the design size, and a frame whose top edge would be out
// of reach on every screen is moved onto the nearest screen. The values set
// from code still read back, so the logic keeps them until the user moves or
// sizes the window.
//
// Resize is raised whenever the client area changes size: before a setter of
// Width or Height returns, when the user sizes the window, when it is shown,
// and when it is minimized, maximized or restored. Unload is raised when the
// user closes the window by its frame. EndProgram hides the window for good
// and raises Ended for the owner of the event loop, who ends the program;
// nothing else is raised after it, Unload included.
//
// OLEDragDrop is raised when the user drops files from another program (a
// file manager) anywhere on the window, with their host paths; the controls
// under the drop do not take them as text. A window whose OLEDragDrop nobody
// handles takes no files. A drop that comes while events wait their turn (a
// copy, a media "Open", the start) is raised in its turn, as a click would be.
//
// A dialog (kFixedDouble) has a title bar and nothing else: no system menu,
// no close, minimize or maximize button, and a size the user cannot change.
// It belongs to an owner window, stays above it and must be destroyed before
// it. Where a window manager's frame leaves its client area too small for the
// controls on it, the frame grows so that every control shows. ShowModal
// shows it modally: the program's other windows take no input until Close
// (or the user, where a window manager offers a way) closes it.
class FormWindow : public QObject, public TwipsGeometry {
  Q_OBJECT
 public:
  enum State { kNormal = 0, kMinimized = 1, kMaximized = 2 };
  enum BorderStyle { kSizable = 2, kFixedDouble = 3 };

  explicit FormWindow(BorderStyle style = kSizable, QWidget* owner = nullptr);
  ~FormWindow() override;

  QWidget* widget() const;  // the top-level window
  QWidget* client() const;  // the container of the controls
  QMenuBar* menuBar() const;

  // Left, Top, Width and Height come from TwipsGeometry.
  // The size the window was designed at; it stands in for a width or height
  // the window cannot take.
  void SetDesignSize(int widthTwips, int heightTwips);

  int WindowState() const;
  // The largest outer width and height, in twips, that keep the window inside
  // the available area of its screen from where its frame stands (the whole
  // area's when its top left lies outside that area).
  int AvailableWidth() const;
  int AvailableHeight() const;
  int ScaleWidth() const;
  int ScaleHeight() const;

  QString Caption() const;
  void SetCaption(const QString& caption);
  void SetIcon(const QIcon& icon);
  void SetBackColor(const QColor& color);
  // The order in which Tab moves the focus through controls on the window.
  // When the window is shown, the focus starts on the first of them.
  void SetTabOrder(const std::vector<Control*>& order);

  void Show();
  // Returns once the window is closed; at once when it has been closed already.
  void ShowModal();
  // Unloads the window from code: hides it for good and ends ShowModal.
  // Raises no Unload.
  void Close();
  bool IsClosed() const { return closed_; }
  void EndProgram();
  bool IsEnded() const { return ending_; }

 signals:
  void Resize();
  void Unload();
  void OLEDragDrop(const QStringList& hostFiles);
  void Ended();  // for the owner of the event loop, not for the logic

 private:
  class Window;

  QRect GeometryPixels() const override;
  void ApplyGeometry(const Twips& t) override;
  QRect Placement(const Twips& t) const;
  QRect AvailableRoom() const;
  void AnnounceResize(bool always);
  void FollowFrameMargins();
  QSize ControlsExtent() const;
  void Closing();
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::unique_ptr<Window> window_;
  QPointer<QWidget> firstTabStop_;
  QMargins setMargins_;  // the frame margins known when they were applied
  QSize announced_;      // the client size Resize was last raised for
  int designWidth_ = 0, designHeight_ = 0;
  BorderStyle style_;
  QEventLoop* modalLoop_ = nullptr;  // while ShowModal runs
  bool closed_ = false;
  bool ending_ = false;
};

}  // namespace platform
