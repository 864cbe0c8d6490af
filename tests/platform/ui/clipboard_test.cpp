/*
 * Runs text, a picture and a clear through the process's one clipboard. The steps depend on their
 * order, because each starts from what the step before left there.
 */
#include "platform/ui/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/picture/picture.h"

namespace {

TEST(Clipboard, TextIsEmptyWhenTheClipboardHoldsNoneAndClearEmptiesEveryFormat) {
  platform::ClipboardSetText(QStringLiteral("a\r\nb"));
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("a\r\nb"));

  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  platform::ClipboardSetData(platform::Picture::FromBitmap(image));
  EXPECT_EQ(platform::ClipboardGetText(), QString()) << "a picture only";

  platform::ClipboardClear();
  EXPECT_EQ(platform::ClipboardGetText(), QString());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Qt may hand back no data object at all for an empty clipboard, so null counts as empty too.
  EXPECT_TRUE(data == nullptr || data->formats().isEmpty());

  platform::ClipboardSetText(QStringLiteral("kept"));
  platform::ClipboardSetData(platform::Picture());
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("kept")) << "an empty picture puts nothing";
}

}  // namespace
