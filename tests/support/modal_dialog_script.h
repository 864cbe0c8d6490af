#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>

namespace testing_support {

// Acts on the next modal dialog as a user at the keyboard does: once a modal
// dialog is shown with the focus in it, the script runs (inside the dialog's
// modal loop) and types into whatever has the focus. Records what the dialog
// showed when it opened. A dialog that never takes the focus is closed after
// five seconds, so a test cannot hang on it.
class ModalDialogScript {
 public:
  explicit ModalDialogScript(std::function<void()> script) : script_(std::move(script)) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }

  bool opened = false;
  bool timedOut = false;
  QString caption;  // the dialog's caption as it opened
  QString text;     // the text of its entry field as it opened

 private:
  void Poll() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != dialog) {
      if (clock_.elapsed() < 5000) return;
      timedOut = true;
      timer_.stop();
      dialog->close();
      return;
    }
    timer_.stop();
    opened = true;
    caption = dialog->windowTitle();
    if (const auto* edit = dialog->findChild<QPlainTextEdit*>()) text = edit->toPlainText();
    script_();
  }

  std::function<void()> script_;
  QTimer timer_;
  QElapsedTimer clock_;
};

// Keys typed into the widget that has the focus; text beyond ASCII comes as
// an input method commits it (QTest has no keys for it).
inline void Type(const QString& text) {
  if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
    return QTest::keyClicks(QApplication::focusWidget(), text);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(QApplication::focusWidget(), &commit);
}
inline void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

// The name input dialog answered: the proposed name replaced by a typed one
// and confirmed with Enter, Enter; or left with Escape, Enter.
inline std::function<void()> NameTyped(const QString& name) {
  return [name] {
    if (name.isEmpty()) Press(Qt::Key_Delete);
    Type(name);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
  };
}
inline std::function<void()> NameCancelled() {
  return [] {
    Press(Qt::Key_Escape);
    Press(Qt::Key_Return);
  };
}

}  // namespace testing_support
