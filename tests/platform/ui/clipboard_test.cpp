/*
 * Puts texts and pictures on the application's clipboard and looks at what arrives, partly through
 * the platform functions and partly through Qt's own mime data. The tests share that one
 * clipboard, so each first puts there what it checks.
 */
#include "platform/ui/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/metafile/emf_builder.h"
#include "platform/picture/picture.h"

namespace {

TEST(Clipboard, TextIsEmptyWhenTheClipboardHoldsNoneAndClearEmptiesEveryFormat) {
  platform::ClipboardSetText(QStringLiteral("a\r\nb"));
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("a\r\nb"));

  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  platform::ClipboardSetData(platform::Picture::FromBitmap(image));
  // Setting a picture replaces the text from before, as no text format is left.
  EXPECT_EQ(platform::ClipboardGetText(), QString()) << "a picture only";

  platform::ClipboardClear();
  EXPECT_EQ(platform::ClipboardGetText(), QString());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Qt may hand out no data object or an empty one, and both count as cleared.
  EXPECT_TRUE(data == nullptr || data->formats().isEmpty());

  platform::ClipboardSetText(QStringLiteral("kept"));
  platform::ClipboardSetData(platform::Picture());
  EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("kept")) << "an empty picture puts nothing";
}

TEST(Clipboard, AMetafileGoesUnderItsOwnFormatBesideARendering) {
  const QByteArray emf = testing_support::EmfBuilder().Record(43, {0, 0, 10, 10}).bytes();
  platform::ClipboardSetData(platform::Picture::FromMetafile(*platform::Metafile::Load(emf)));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The metafile must come back byte for byte; the image beside it serves programs that cannot
  // read the format.
  EXPECT_EQ(data->data(QStringLiteral("image/x-emf")), emf);
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/x-wmf")));
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(96, 96)) << "one inch at 96 dpi";
}

}  // namespace
