#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class QWindow;

namespace platform {

// Runs work once a top-level window is on the screen: inside the handling of
// its first exposure, right after the window has drawn itself, so that a
// long piece of start-up work (reading a large folder) comes after the window
// is mapped and painted. Until the work has run, the user's input to the
// window (mouse, keys, wheel, drops) is held back and handed on, in its
// order, after it: nothing the user does is handled against a window that
// is not filled yet, and nothing is lost. Where no exposure comes (a window
// that is never mapped), the work runs after kFallbackMs anyway.
//
// Make it before the window is shown; it deletes itself once the work has run.
class FirstExposure : public QObject {
 public:
  static constexpr int kFallbackMs = 1000;

  static void Arrange(QWidget* window, std::function<void()> work);

 private:
  FirstExposure(QWidget* window, std::function<void()> work);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Run();

  QPointer<QWidget> window_;
  QPointer<QWindow> handle_;
  std::function<void()> work_;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;  // input, in order
  bool done_ = false;
};

}  // namespace platform
