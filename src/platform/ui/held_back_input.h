#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace platform {

// While it lives, the clicks, keys and wheel turns meant for any window but
// one (and modal boxes) are taken from the event loop and kept; when it goes, they are posted
// again, in the order they came, to what they were meant for (nothing to
// what has gone meanwhile). For a wait that lets the user answer one window
// (a progress window's Cancel, WaitResponsively with takeInput) while every
// other window's input waits its turn, as it does during a plain wait.
//
// Made and destroyed on the user-interface thread, around the wait.
class HeldBackInput : public QObject {
 public:
  explicit HeldBackInput(QWidget* answering);
  ~HeldBackInput() override;
  HeldBackInput(const HeldBackInput&) = delete;
  HeldBackInput& operator=(const HeldBackInput&) = delete;

  // ^QObject
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  bool Answers(QObject* receiver) const;

  QPointer<QWidget> answering_;
  std::vector<Held> held_;
};

}  // namespace platform
