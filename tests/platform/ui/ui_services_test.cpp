/*
 * Opens real message boxes and answers them from a timer. MsgBox and ConfirmDeleteWithoutTrash do
 * not return until their box closes, so each test queues the answer first and then makes the call;
 * the callback runs inside the box's own event loop. Results, title and buttons are compared
 * afterwards.
 */
#include "platform/ui/ui_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Presses the button with the given text on the box that is about to open.
void PressOnNextBox(const QString& buttonText, QString* seenTitle, QStringList* seenButtons) {
  // The text is copied into the callback, but the two pointers are not followed until the box is
  // open, so what they point at must live until MsgBox returns.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *seenTitle = box->windowTitle();
    for (QAbstractButton* b : box->buttons()) seenButtons->append(b->text());
    // Clicking comes after the list is complete, since a click closes the box. The text must name
    // a button that is there, or the box stays open.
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
  // Going from 48 to 49 adds the cancel button, and 4 in the sum gives yes and no instead.
  const BoxCase cases[] = {
      {48, "OK", platform::kIdOk, {"OK"}},
      {49, "OK", platform::kIdOk, {"OK", "ｷｬﾝｾﾙ"}},
      {49, "ｷｬﾝｾﾙ", platform::kIdCancel, {"OK", "ｷｬﾝｾﾙ"}},
      {48 + 4 + 256, "はい", platform::kIdYes, {"はい", "いいえ"}},
      {48 + 4 + 256, "いいえ", platform::kIdNo, {"はい", "いいえ"}},
  };
  platform::DesktopUiServices ui;
  for (const BoxCase& c : cases) {
    QString title;
    QStringList buttons;
    PressOnNextBox(QString::fromUtf8(c.press), &title, &buttons);
    EXPECT_EQ(ui.MsgBox(QStringLiteral("ファイルが消せません"), c.flags, QStringLiteral("エラー")),
              c.expected);
    EXPECT_EQ(title, QStringLiteral("エラー"));
    // The order of buttons depends on the desktop's style, so both lists are sorted before they
    // are compared.
    buttons.sort();
    QStringList want = c.buttons;
    want.sort();
    EXPECT_EQ(buttons, want) << "flags " << c.flags;
  }
}

// The question before a file is lost: a key pressed without thought (Enter,
// Escape) and closing the box all keep the file.
TEST(DesktopUiServices, AYesNoBoxWithTheSecondDefaultSaysNoToEnterEscapeAndClose) {
  platform::DesktopUiServices ui;
  const std::function<void(QMessageBox*)> ways[] = {
      [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
      [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
      [](QMessageBox* box) { box->close(); },
  };
  for (const auto& way : ways) {
    QString shownText;
    // Capturing by reference is sound because the call below blocks until the callback has closed
    // the box.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shownText = box->text();
      way(box);
    });
    // False means the file is kept, whichever way the box was left.
    EXPECT_FALSE(ui.ConfirmDeleteWithoutTrash());
    EXPECT_EQ(shownText, QStringLiteral("ごみ箱に移動できません。完全に削除しますか？"));
  }
}

}  // namespace
