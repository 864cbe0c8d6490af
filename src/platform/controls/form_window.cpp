#include "platform/controls/form_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <limits>

#include "platform/controls/control.h"
#include "platform/controls/input_order.h"
#include "platform/core/base/responsive_wait.h"
#include "platform/core/base/twips.h"
#include "platform/core/files/host_name.h"
#include "platform/ui/program_palette.h"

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

// The local files a drag carries, in its order; empty when it carries none.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile())  // by the URI's bytes, which need not be UTF-8
      files.append(HostPathText(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
  return files;
}

// The height of the window's menu bar; 0 without one (none is made here).
int MenuHeight(const QMainWindow& window) {
  const QWidget* bar = window.menuWidget();
  return !bar || bar->isHidden() ? 0 : std::max(0, bar->heightForWidth(window.width()));
}

}  // namespace

// The Qt window: it reports what the user does to it back to its control.
class FormWindow::Window : public QMainWindow {
 public:
  Window(FormWindow& control, QWidget* owner, Qt::WindowFlags flags)
      : QMainWindow(owner, flags), control_(control) {
    setPalette(ProgramPalette());  // the menu bar and the client area take it from here
    setCentralWidget(new QWidget(this));
  }

  bool applying = false;  // a change from code is under way; it announces itself

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QMainWindow::resizeEvent(event);
    if (applying) return;
    control_.FollowFrameMargins();
    control_.AnnounceResize(false);
  }
  void moveEvent(QMoveEvent* event) override {
    QMainWindow::moveEvent(event);
    if (!applying) control_.FollowFrameMargins();
  }
  void showEvent(QShowEvent* event) override {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    control_.FollowFrameMargins();
    control_.AnnounceResize(true);
  }
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) control_.AnnounceResize(true);
  }
  void closeEvent(QCloseEvent* event) override {
    // Asked to close while a command waits for a media file, or while events
    // wait their turn: close after them.
    if (HoldBackWhileWaiting(this, [this] { close(); })) {
      event->ignore();
      return;
    }
    control_.Closing();
    event->accept();
  }

 private:
  FormWindow& control_;
};

namespace {

// A dialog's title bar holds its caption alone.
Qt::WindowFlags FlagsOf(FormWindow::BorderStyle style) {
  if (style == FormWindow::kSizable) return Qt::Window;
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

FormWindow::FormWindow(BorderStyle style, QWidget* owner)
    : window_(std::make_unique<Window>(*this, owner, FlagsOf(style))), style_(style) {
  RememberPixels(window_->frameGeometry());
  // Dropped files are the window's wherever they land: the filter sees the
  // drag before a control under it (a text box) would take it as text.
  window_->setAcceptDrops(true);
  QCoreApplication::instance()->installEventFilter(this);
  KeepInputInOrder();
}

FormWindow::~FormWindow() = default;

QWidget* FormWindow::widget() const { return window_.get(); }
QWidget* FormWindow::client() const { return window_->centralWidget(); }
QMenuBar* FormWindow::menuBar() const { return window_->menuBar(); }

QRect FormWindow::GeometryPixels() const { return window_->frameGeometry(); }

QRect FormWindow::Placement(const Twips& t) const {
  int width = TwipsToPixels(t.width);
  int height = TwipsToPixels(t.height);
  if (width < 1) width = std::max(1, TwipsToPixels(designWidth_));
  if (height < 1) height = std::max(1, TwipsToPixels(designHeight_));
  return OntoScreen(QRect(TwipsToPixels(t.left), TwipsToPixels(t.top), width, height));
}

void FormWindow::ApplyGeometry(const Twips& t) {
  const QRect frame = Placement(t);
  const QMargins m = FrameMargins(*window_);
  QSize client(std::max(1, frame.width() - m.left() - m.right()),
               std::max(1, frame.height() - m.top() - m.bottom()));
  window_->applying = true;
  window_->move(frame.topLeft());
  if (style_ == kFixedDouble) {
    client = client.expandedTo(ControlsExtent());
    window_->setFixedSize(client);
  } else {
    window_->resize(client);
  }
  window_->applying = false;
  Remember(t, window_->frameGeometry());
  setMargins_ = m;
  AnnounceResize(false);
}

void FormWindow::FollowFrameMargins() {
  // A window manager frames the window only once it is shown, and the
  // offscreen platform adds a frame of its own then: keep the outer size that
  // code set, while the window still has the client size it was given.
  if (WindowState() != kNormal) return;
  if (FrameMargins(*window_) == setMargins_) return;
  if (window_->size() != LastSetPixels().marginsRemoved(setMargins_).size()) return;
  ApplyGeometry(LastSet());
}

// The size of client area the controls on it need: their right and bottom edges.
QSize FormWindow::ControlsExtent() const {
  QRect extent;
  for (const QWidget* child : client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(client())) extent |= child->geometry();
  return {std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1 + MenuHeight(*window_))};
}

void FormWindow::AnnounceResize(bool always) {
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

QRect FormWindow::AvailableRoom() const {
  const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->availableGeometry();
  const QPoint at = window_->frameGeometry().topLeft();
  return area.contains(at) ? QRect(at, area.bottomRight()) : area;
}

int FormWindow::AvailableWidth() const { return PixelsToTwips(AvailableRoom().width()); }
int FormWindow::AvailableHeight() const { return PixelsToTwips(AvailableRoom().height()); }

int FormWindow::ScaleWidth() const { return PixelsToTwips(window_->width()); }

int FormWindow::ScaleHeight() const {
  // Computed rather than read off the central widget, whose geometry is laid
  // out only while the window is shown.
  return PixelsToTwips(std::max(0, window_->height() - MenuHeight(*window_)));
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
  if (!order.empty()) firstTabStop_ = order.front()->widget();
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

void FormWindow::Show() {
  if (firstTabStop_) firstTabStop_->setFocus(Qt::OtherFocusReason);  // taken once the window is active
  window_->show();
}

void FormWindow::ShowModal() {
  if (closed_) return;
  window_->setWindowModality(Qt::ApplicationModal);
  if (style_ == kFixedDouble) ApplyGeometry(LastSet());  // the controls are in place now
  window_->show();
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
}

void FormWindow::Close() {
  closed_ = true;
  window_->hide();
  if (modalLoop_) modalLoop_->exit();
}

void FormWindow::EndProgram() {
  ending_ = true;
  window_->hide();
  emit Ended();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  const auto* target = qobject_cast<QWidget*>(watched);
  if (!target || target->window() != window_.get()) return false;
  if (!isSignalConnected(QMetaMethod::fromSignal(&FormWindow::OLEDragDrop))) return false;  // a dialog
  auto* drag = static_cast<QDropEvent*>(event);
  const QStringList files = LocalFiles(drag->mimeData());
  if (files.isEmpty()) return false;
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  if (type != QEvent::Drop || ending_) return true;
  // A drop is input: while events wait their turn it waits too (the files
  // are taken now, as a copy, so the other program is answered at once).
  if (!EventsHeldBack())
    emit OLEDragDrop(files);
  else
    HoldBackInput(this, [this, files] {
      if (!ending_ && !InputBlockedByModal(window_->windowHandle())) emit OLEDragDrop(files);
    });
  return true;
}

void FormWindow::Closing() {
  if (!ending_) emit Unload();
  if (style_ == kSizable) return;
  closed_ = true;
  if (modalLoop_) modalLoop_->exit();
}

}  // namespace platform
