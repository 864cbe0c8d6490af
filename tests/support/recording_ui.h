#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "platform/ui/ui_services.h"

namespace testing_support {

// Records every message box and beep, and answers boxes from a queue of
// results (OK when the queue is empty), so no person is needed.
class RecordingUi : public platform::UiServices {
 public:
  struct Box {
    QString text;
    int flags;
    QString title;
  };

  int MsgBox(const QString& text, int flags, const QString& title) override {
    boxes.append({text, flags, title});
    if (answers.empty()) return platform::kIdOk;
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Beep() override { ++beeps; }

  QList<Box> boxes;
  int beeps = 0;
  std::deque<int> answers;
};

}  // namespace testing_support
