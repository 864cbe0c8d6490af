/*
 * Checks message box flags against the buttons shown and the result returned. MsgBox blocks, so
 * the answer is queued beforehand and runs inside the box's own event loop.
 */
#include "platform/ui/ui_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Presses the button with the given text on the box that is about to open.
void PressOnNextBox(const QString& buttonText, QString* seenTitle, QStringList* seenButtons) {
  // The lambda copies the pointers, so the strings they point to must outlive the box.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *seenTitle = box->windowTitle();
    // Captions are collected before the click, which closes the box.
    for (QAbstractButton* b : box->buttons()) seenButtons->append(b->text());
    for (QAbstractButton* b : box->buttons())
      if (b->text() == buttonText) b->click();
  });
}

struct BoxCase {
  int flags;
  const char* press;
  int expected;
  QStringList buttons;
};

TEST(DesktopUiServices, MessageBoxFlagsGiveTheButtonsAndResults) {
  const BoxCase cases[] = {
      {48, "OK", platform::kIdOk, {"OK"}},
      {49, "OK", platform::kIdOk, {"OK", "ｷｬﾝｾﾙ"}},
      {49, "ｷｬﾝｾﾙ", platform::kIdCancel, {"OK", "ｷｬﾝｾﾙ"}},
  };
  platform::DesktopUiServices ui;
  for (const BoxCase& c : cases) {
    QString title;
    QStringList buttons;
    PressOnNextBox(QString::fromUtf8(c.press), &title, &buttons);
    EXPECT_EQ(ui.MsgBox(QStringLiteral("ファイルが消せません"), c.flags, QStringLiteral("エラー")),
              c.expected);
    EXPECT_EQ(title, QStringLiteral("エラー"));
    // Button order depends on the platform's style, so both lists are sorted and just the set of
    // captions counts.
    buttons.sort();
    QStringList want = c.buttons;
    want.sort();
    EXPECT_EQ(buttons, want) << "flags " << c.flags;
  }
}

}  // namespace
