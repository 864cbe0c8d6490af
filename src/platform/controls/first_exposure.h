#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/core/base/responsive_wait.h"

class QWidget;
class QWindow;

namespace platform {

// Runs work once a top-level window is on the screen: inside the handling of
// its first exposure, right after the window has drawn itself, so that a
// long piece of start-up work (reading a large folder) comes after the window
// is mapped and painted. Until the work has run, the user's input (mouse,
// keys, wheel, drops) waits its turn (an EventHold of input, KeepInputInOrder)
// and is handled, in its order, after it and after the events the work
// raises: nothing the user does is handled against
// a window that is not filled yet, and nothing is lost. Where no exposure
// comes (a window that is never mapped), the work runs after kFallbackMs
// anyway.
//
// Make it before the window is shown; it deletes itself once the work has run.
class FirstExposure : public QObject {
 public:
  static constexpr int kFallbackMs = 1000;

  static void Arrange(QWidget* window, std::function<void()> work);

 private:
  FirstExposure(QWidget* window, std::function<void()> work);
  ~FirstExposure() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Run();

  QPointer<QWindow> handle_;
  std::function<void()> work_;
  std::unique_ptr<EventHold> hold_;  // until the work has run
};

}  // namespace platform
