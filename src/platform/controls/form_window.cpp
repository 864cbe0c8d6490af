#include "platform/controls/form_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "platform/controls/control.h"
#include "platform/core/responsive_wait.h"
#include "platform/core/twips.h"

namespace platform {

namespace {

// The part of a window's top edge that must lie on a screen for the user to
// reach the window and drag it: its title bar, or without a window manager
// its menu bar.
constexpr int kGripPixels = 32;

bool Reachable(const QRect& frame, const QRect& screen) {
  const QRect grip(frame.left(), frame.top(), frame.width(), std::min(frame.height(), kGripPixels));
  const QRect seen = grip & screen;
  return seen.height() == grip.height() && seen.width() >= std::min(frame.width(), kGripPixels);
}

int Distance(const QRect& frame, const QRect& screen) {
  const int dx = std::max({screen.left() - frame.left(), frame.left() - screen.right(), 0});
  const int dy = std::max({screen.top() - frame.top(), frame.top() - screen.bottom(), 0});
  return dx + dy;
}

// Moves a frame no screen can show onto the screen nearest to it, as far
// inside as its size allows, top left first.
QRect OntoScreen(QRect frame) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QRect nearest;
  int best = std::numeric_limits<int>::max();
  for (const QScreen* screen : screens) {
    const QRect area = screen->availableGeometry();
    if (Reachable(frame, area)) return frame;
    if (Distance(frame, area) < best) {
      best = Distance(frame, area);
      nearest = area;
    }
  }
  if (nearest.isNull()) return frame;
  frame.moveLeft(std::max(nearest.left(), std::min(frame.left(), nearest.right() + 1 - frame.width())));
  frame.moveTop(std::max(nearest.top(), std::min(frame.top(), nearest.bottom() + 1 - frame.height())));
  return frame;
}

// The frame's thickness around the window's client area; none before the
// window is shown.
QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

}  // namespace

// The Qt window: it reports what the user does to it back to its control.
class FormWindow::Window : public QMainWindow {
 public:
  explicit Window(FormWindow& control) : control_(control) { setCentralWidget(new QWidget(this)); }

  bool applying = false;  // a change from code is under way; it announces itself

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QMainWindow::resizeEvent(event);
    if (applying) return;
    control_.followFrameMargins();
    control_.announceResize(false);
  }
  void moveEvent(QMoveEvent* event) override {
    QMainWindow::moveEvent(event);
    if (!applying) control_.followFrameMargins();
  }
  void showEvent(QShowEvent* event) override {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    control_.followFrameMargins();
    control_.announceResize(true);
  }
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) control_.announceResize(true);
  }
  void closeEvent(QCloseEvent* event) override {
    // Asked to close while a command waits for a media file: close after it.
    if (HoldBackWhileWaiting(this, [this] { close(); })) {
      event->ignore();
      return;
    }
    control_.closing();
    event->accept();
  }

 private:
  FormWindow& control_;
};

FormWindow::FormWindow() : window_(std::make_unique<Window>(*this)) {
  rememberPixels(window_->frameGeometry());
}

FormWindow::~FormWindow() = default;

QWidget* FormWindow::widget() const { return window_.get(); }
QWidget* FormWindow::client() const { return window_->centralWidget(); }
QMenuBar* FormWindow::menuBar() const { return window_->menuBar(); }

QRect FormWindow::geometryPixels() const { return window_->frameGeometry(); }

QRect FormWindow::placement(const Twips& t) const {
  int width = TwipsToPixels(t.width);
  int height = TwipsToPixels(t.height);
  if (width < 1) width = std::max(1, TwipsToPixels(designWidth_));
  if (height < 1) height = std::max(1, TwipsToPixels(designHeight_));
  return OntoScreen(QRect(TwipsToPixels(t.left), TwipsToPixels(t.top), width, height));
}

void FormWindow::applyGeometry(const Twips& t) {
  const QRect frame = placement(t);
  const QMargins m = FrameMargins(*window_);
  window_->applying = true;
  window_->move(frame.topLeft());
  window_->resize(std::max(1, frame.width() - m.left() - m.right()),
                  std::max(1, frame.height() - m.top() - m.bottom()));
  window_->applying = false;
  remember(t, window_->frameGeometry());
  setMargins_ = m;
  announceResize(false);
}

void FormWindow::followFrameMargins() {
  // A window manager frames the window only once it is shown, and the
  // offscreen platform adds a frame of its own then: keep the outer size that
  // code set, while the window still has the client size it was given.
  if (WindowState() != kNormal) return;
  if (FrameMargins(*window_) == setMargins_) return;
  if (window_->size() != lastSetPixels().marginsRemoved(setMargins_).size()) return;
  applyGeometry(lastSet());
}

void FormWindow::announceResize(bool always) {
  if (ending_) return;
  const QSize size = window_->size();
  if (!always && size == announced_) return;
  announced_ = size;
  emit Resize();
}

void FormWindow::SetDesignSize(int widthTwips, int heightTwips) {
  designWidth_ = widthTwips;
  designHeight_ = heightTwips;
}

int FormWindow::WindowState() const {
  if (window_->isMinimized()) return kMinimized;
  if (window_->isMaximized() || window_->isFullScreen()) return kMaximized;
  return kNormal;
}

int FormWindow::ScaleWidth() const { return PixelsToTwips(window_->width()); }

int FormWindow::ScaleHeight() const {
  // Computed rather than read off the central widget, whose geometry is laid
  // out only while the window is shown.
  const QMenuBar* bar = window_->menuBar();
  const int menu = bar->isHidden() ? 0 : bar->heightForWidth(window_->width());
  return PixelsToTwips(std::max(0, window_->height() - std::max(0, menu)));
}

QString FormWindow::Caption() const { return window_->windowTitle(); }
void FormWindow::SetCaption(const QString& caption) { window_->setWindowTitle(caption); }
void FormWindow::SetIcon(const QIcon& icon) { window_->setWindowIcon(icon); }

void FormWindow::SetBackColor(const QColor& color) {
  QPalette p = window_->palette();
  p.setColor(QPalette::Window, color);
  // The style's disabled text is a light grey that vanishes on a grey window
  // (a disabled menu title would not show at all): grey it the classic way,
  // half as bright as the background.
  const QColor greyed = color.darker(150);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    p.setColor(QPalette::Disabled, role, greyed);
  window_->setPalette(p);
}

void FormWindow::SetTabOrder(const std::vector<Control*>& order) {
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

void FormWindow::Show() { window_->show(); }

void FormWindow::EndProgram() {
  ending_ = true;
  window_->hide();
  emit Ended();
}

void FormWindow::closing() {
  if (!ending_) emit Unload();
}

}  // namespace platform
