#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

// Runs a step from inside the modal loop of the next modal window the code
// under test shows, once that window is the active modal one: the test then
// acts on it as the user would. Fails the test when none shows within 5 s.
inline void WhenModalShown(std::function<void(QWidget* modal)> step) {
  auto* poll = new QTimer;
  const QDeadlineTimer deadline(5000);
  QObject::connect(poll, &QTimer::timeout, [poll, deadline, step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && !deadline.hasExpired()) return;
    poll->stop();
    poll->deleteLater();
    if (!modal) {
      ADD_FAILURE() << "no modal window showed";
      return;
    }
    step(modal);
  });
  poll->start(1);
}

}  // namespace testing_support
