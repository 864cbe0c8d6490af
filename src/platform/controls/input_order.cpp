#include "platform/controls/input_order.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/base/responsive_wait.h"

// The doors through which a platform plug-in hands the toolkit a mouse or a
// key event from the window system, delivered at once; local and global
// positions as a window's own. Exported by QtGui for its test library, which
// declares them the same way (qtestmouse.h, qtestkeyboard.h).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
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

// A mouse or key input kept as the window system brought it: plain values,
// made into events again in its turn, through the window system's own door.
// So the toolkit handles it as if it came then: its button state, the press
// a release belongs to, double clicks and shortcuts all see it in its turn.
// A kept copy of the event itself would not do for the mouse: a Qt 6 pointer
// event shares its point with the device's current point until the device's
// next event is made, and making that one writes its scene and global
// position into the shared point first; a kept release then lands where the
// next click was, beside its button, and clicks nothing.
struct KeptInput {
  QEvent::Type type = QEvent::None;
  QPointF local{}, global{};
  Qt::MouseButtons buttons{};
  Qt::MouseButton button = Qt::NoButton;
  Qt::KeyboardModifiers modifiers{};
  ulong timestamp = 0;
  int key = 0;
  QString text{};
  bool autoRepeat = false;
  ushort count = 1;
};

// The input being handed in again, and the event-loop level it runs at: the
// events the toolkit makes of it pass the filter, input that arrives in a
// nested wait or dialog does not.
const KeptInput* replaying = nullptr;
int replayLevel = 0;

bool IsReplayOf(const KeptInput& kept, QEvent* event) {
  if (QThread::currentThread()->loopLevel() != replayLevel || WaitRuns()) return false;
  if (kept.type == QEvent::KeyPress || kept.type == QEvent::KeyRelease) {
    if (event->type() != kept.type && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == kept.key && key->modifiers() == kept.modifiers && key->text() == kept.text;
  }
  // A press or release comes with the move to its place and, the second of
  // a pair, with its double click; all carry its time and place.
  const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
  // The door takes the time as an int (its low 32 bits, an X server's time)
  // and the place in the screen's own pixels (scaled back, it may differ in
  // a fraction).
  return mouse && static_cast<quint32>(mouse->timestamp()) == static_cast<quint32>(kept.timestamp) &&
         (mouse->globalPosition() - kept.global).manhattanLength() < 1;
}

void HandIn(QWindow* window, const KeptInput& kept) {
  if (InputBlockedByModal(window)) return;
  const KeptInput* outer = replaying;
  const int outerLevel = replayLevel;
  replaying = &kept;
  replayLevel = QThread::currentThread()->loopLevel();
  struct Restore {
    const KeptInput* input;
    int level;
    ~Restore() {
      replaying = input;
      replayLevel = level;
    }
  } restore{outer, outerLevel};
  if (kept.type == QEvent::KeyPress || kept.type == QEvent::KeyRelease)
    qt_handleKeyEvent(window, kept.type, kept.key, kept.modifiers, kept.text, kept.autoRepeat, kept.count);
  else
    qt_handleMouseEvent(window, kept.local, kept.global, kept.buttons, kept.button, kept.type, kept.modifiers,
                        static_cast<int>(kept.timestamp));
}

// The values of an input that goes in again through the window system's
// door: mouse buttons and moves, keys.
std::optional<KeptInput> DoorValues(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const auto* m = static_cast<const QMouseEvent*>(event);
      return KeptInput{.type = m->type(),
                       .local = m->position(),
                       .global = m->globalPosition(),
                       .buttons = m->buttons(),
                       .button = m->button(),
                       .modifiers = m->modifiers(),
                       .timestamp = m->timestamp()};
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* k = static_cast<const QKeyEvent*>(event);
      return KeptInput{.type = k->type(),
                       .modifiers = k->modifiers(),
                       .key = k->key(),
                       .text = k->text(),
                       .autoRepeat = k->isAutoRepeat(),
                       .count = static_cast<ushort>(k->count())};
    }
    default:
      return std::nullopt;
  }
}

// What the filter keeps of an input, to deliver it in its turn: the values
// for the window system's door, a wheel turn's values, or else a copy.
std::function<void()> Keep(QWindow* receiver, const QEvent* event) {
  QPointer<QWindow> window = receiver;
  if (const std::optional<KeptInput> kept = DoorValues(event))
    return [window, values = *kept] {
      if (window) HandIn(window, values);
    };
  if (event->type() == QEvent::Wheel) {  // no door for it: made anew in its turn
    const auto* w = static_cast<const QWheelEvent*>(event);
    return [window, pos = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
            angle = w->angleDelta(), buttons = w->buttons(), mods = w->modifiers(), phase = w->phase(),
            inverted = w->inverted(), time = w->timestamp()] {
      if (!window || InputBlockedByModal(window)) return;
      QWheelEvent wheel(pos, global, pixels, angle, buttons, mods, phase, inverted);
      wheel.setTimestamp(time);
      QCoreApplication::sendEvent(window, &wheel);
    };
  }
  std::shared_ptr<QEvent> copy(event->clone());
  return [window, copy] {
    if (window && !InputBlockedByModal(window)) QCoreApplication::sendEvent(window, copy.get());
  };
}

// Sees the input the toolkit brings from the window system to a window
// (spontaneous, addressed to the QWindow, before any widget has it). What it
// delivers itself again is either made by the toolkit from the window
// system's door (and recognised as the input being handed in) or sent, not
// spontaneous.
class InputOrder : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!event->spontaneous() || !receiver->isWindowType() || !IsUserInput(event->type())) return false;
    if (replaying && IsReplayOf(*replaying, event)) return false;
    if (!EventsHeldBack() || TakesInputAtOnce(static_cast<QWindow*>(receiver))) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Claimed, so that no shortcut runs now: the key press that follows
      // waits its turn and is tried as a shortcut then.
      event->accept();
      return true;
    }
    // The toolkit makes a double click of the second press of a pair; the
    // press handed in again makes it again.
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    HoldBackInput(receiver, Keep(static_cast<QWindow*>(receiver), event));
    return true;
  }
};

}  // namespace

bool InputBlockedByModal(QWindow* window) {
  QWindow* modal = QGuiApplication::modalWindow();
  if (!modal) return false;
  for (QWindow* w = window; w; w = w->transientParent())
    if (w == modal) return false;  // the dialog itself, or a popup of it
  if (modal->modality() != Qt::WindowModal) return true;
  for (QWindow* w = modal->transientParent(); w; w = w->transientParent())
    if (w == window) return true;
  return false;
}

void KeepInputInOrder() {
  static QPointer<InputOrder> filter;
  QCoreApplication* app = QCoreApplication::instance();
  if (filter || !app) return;
  filter = new InputOrder(app);
  app->installEventFilter(filter);
}

void DeliverInputAtOnce(QWidget* window) { window->window()->setProperty(kAtOnce, true); }

}  // namespace platform
