#pragma once

#include <QList>
#include <QString>
#include <deque>
#include <optional>

#include "platform/ui/ui_services.h"

namespace testing_support {

// Records every message box, beep and file dialog, and answers boxes from a
// queue of results (when the queue is empty, the default button: OK, or No
// for a Yes/No box whose second button is the default) and file dialogs from a queue
// of host paths (cancel when empty or for a nullopt), so no person is needed.
class RecordingUi : public platform::UiServices {
 public:
  struct Box {
    QString text;
    int flags;
    QString title;
  };

  int MsgBox(const QString& text, int flags, const QString& title) override {
    boxes.append({text, flags, title});
    if (answers.empty()) {
      if ((flags & 0x0F) != platform::kMbYesNo) return platform::kIdOk;
      return (flags & 0xF00) == platform::kMbDefButton2 ? platform::kIdNo : platform::kIdYes;
    }
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Beep() override { ++beeps; }
  std::optional<QString> FileDialog(const platform::FileDialogRequest& request) override {
    fileDialogs.append(request);
    if (fileAnswers.empty()) return std::nullopt;
    const bool chosen = fileAnswers.front().has_value();
    const QString path = fileAnswers.front().value_or(QString());
    fileAnswers.pop_front();
    if (!chosen) return std::nullopt;
    return path;
  }

  QList<Box> boxes;
  int beeps = 0;
  std::deque<int> answers;
  QList<platform::FileDialogRequest> fileDialogs;
  std::deque<std::optional<QString>> fileAnswers;
};

}  // namespace testing_support
