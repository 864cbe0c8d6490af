#include "platform/controls/input_order.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/core/responsive_wait.h"

// Sends a key press as a shortcut candidate the way the toolkit does for a key
// from the window system: first as a shortcut override to o, then to the
// shortcut map. True when a shortcut took the key. Exported by QtGui for its
// test library, which declares it the same way (qtestkeyboard.h).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace platform {

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
      return true;
    default:
      return false;
  }
}

// Whether the modal window that runs now keeps input from window.
bool BlockedByModal(QWindow* window) {
  QWindow* modal = QGuiApplication::modalWindow();
  if (!modal) return false;
  for (QWindow* w = window; w; w = w->transientParent())
    if (w == modal) return false;  // the dialog itself, or a popup of it
  if (modal->modality() != Qt::WindowModal) return true;
  for (QWindow* w = modal->transientParent(); w; w = w->transientParent())
    if (w == window) return true;
  return false;
}

constexpr char kAtOnce[] = "quorvinInputAtOnce";

// Input the window answers at once: a modal dialog running now (or a popup
// of it), or a window marked with DeliverInputAtOnce.
bool TakesInputAtOnce(QWindow* window) {
  QWindow* modal = QGuiApplication::modalWindow();
  for (QWindow* w = window; w; w = w->transientParent())
    if (w == modal) return true;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == window) return top->property(kAtOnce).toBool();
  return false;
}

void Deliver(QWindow* window, QEvent* event) {
  if (BlockedByModal(window)) return;
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (qt_sendShortcutOverrideEvent(window, key->timestamp(), key->key(), key->modifiers(), key->text(),
                                     key->isAutoRepeat(), key->count()))
      return;
  }
  QCoreApplication::sendEvent(window, event);
}

// Sees the input the toolkit brings from the window system to a window
// (spontaneous, addressed to the QWindow, before any widget has it). What it
// delivers itself again is not spontaneous.
class InputOrder : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!event->spontaneous() || !receiver->isWindowType() || !IsUserInput(event->type()) ||
        !EventsHeldBack() || TakesInputAtOnce(static_cast<QWindow*>(receiver)))
      return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Claimed, so that no shortcut runs now: the key press that follows
      // waits its turn and is tried as a shortcut then.
      event->accept();
      return true;
    }
    QPointer<QWindow> window = static_cast<QWindow*>(receiver);
    std::shared_ptr<QEvent> kept(event->clone());
    HoldBackInput(window, [window, kept] {
      if (window) Deliver(window, kept.get());
    });
    return true;
  }
};

}  // namespace

void KeepInputInOrder() {
  static QPointer<InputOrder> filter;
  QCoreApplication* app = QCoreApplication::instance();
  if (filter || !app) return;
  filter = new InputOrder(app);
  app->installEventFilter(filter);
}

void DeliverInputAtOnce(QWidget* window) { window->window()->setProperty(kAtOnce, true); }

}  // namespace platform
