#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include "platform/core/error.h"
#include "platform/picture/image_decoder.h"
#include "platform/picture/image_formats.h"
#include "platform/picture/picture_file.h"
#include "support/image_fixtures.h"
#include "support/sandbox.h"

namespace {

using platform::LoadPictureFile;
using platform::Picture;
using namespace testing_support;

int ErrorNumberOf(const QString& path, QSize bound = {}) {
  try {
    LoadPictureFile(path, bound);
  } catch (const platform::Error& e) {
    return e.number();
  }
  return 0;
}

// Red on the left, blue on the right, as HalvesImage draws it (lossy formats near enough).
void ExpectHalves(const QImage& image, const std::string& what) {
  ASSERT_FALSE(image.isNull()) << what;
  const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
  const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
  EXPECT_GT(left.red(), 200) << what;
  EXPECT_LT(left.blue(), 60) << what;
  EXPECT_GT(right.blue(), 200) << what;
  EXPECT_LT(right.red(), 60) << what;
}

struct FormatCase {
  const char* name;
  QByteArray bytes;
  QSize size;
};

std::vector<FormatCase> EveryFormat() {
  const QImage image = HalvesImage(QSize(40, 20));
  return {
      {"a.png", Encoded(image, "png"), {40, 20}},
      {"a.jpg", Encoded(image, "jpeg"), {40, 20}},
      {"progressive.jpeg", Encoded(image, "jpeg", true), {40, 20}},
      {"a.webp", Encoded(image, "webp"), {40, 20}},
      {"a.tif", Encoded(image, "tiff"), {40, 20}},
      {"a.tga", TgaVersion1(image), {40, 20}},
      {"a.svg", HalvesSvg({40, 20}), {40, 20}},
      {"a.svgz", Gzipped(HalvesSvg({40, 20})), {40, 20}},
      {"a.pdf", HalvesPdf({72, 36}), {96, 48}},  // 1 × 0.5 inch at 96 dpi
  };
}

// Each format decodes by its content to its own pixels, at its natural size
// (a PDF's first page at 96 dpi); whatever the file is named, its content
// decides; a cut or garbled file of each fails as an invalid picture.
TEST(DecodeImage, EveryFormatDecodesAndABrokenOneFails) {
  Sandbox box;
  for (const FormatCase& c : EveryFormat()) {
    const Picture picture = LoadPictureFile(box.write(c.name, c.bytes));
    EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap) << c.name;
    EXPECT_EQ(picture.sizePixels(), c.size) << c.name;
    EXPECT_EQ(picture.sizeTwips(), c.size * 15) << c.name;
    ExpectHalves(picture.image(), c.name);
    EXPECT_EQ(picture.animation(), nullptr) << c.name;

    const QString name = QString::fromLatin1(c.name);
    if (!name.endsWith(QLatin1String(".tga"))) {  // TGA goes by its name
      EXPECT_EQ(LoadPictureFile(box.write(name + ".bmp", c.bytes)).sizePixels(), c.size) << c.name;
    }
    EXPECT_EQ(ErrorNumberOf(box.write("cut-" + name, c.bytes.left(c.bytes.size() / 8))),
              platform::kErrInvalidPicture)
        << c.name;
    QByteArray garbled = c.bytes.left(16) + QByteArray(c.bytes.size(), '\x5a');
    EXPECT_EQ(ErrorNumberOf(box.write("garbled-" + name, garbled)), platform::kErrInvalidPicture) << c.name;
  }
  EXPECT_EQ(ErrorNumberOf(box.write("text.png", "not a picture")), platform::kErrInvalidPicture);
}

TEST(DecodeImage, FormatsAreKnownByTheirSignatures) {
  const std::pair<QByteArray, const char*> cases[] = {
      {QByteArrayLiteral("\x89PNG\r\n\x1a\n"), "png"},
      {QByteArrayLiteral("\xFF\xD8\xFF\xE0"), "jpeg"},
      {QByteArrayLiteral("GIF87a"), "gif"},
      {QByteArrayLiteral("RIFF\0\0\0\0WEBPVP8 "), "webp"},
      {QByteArrayLiteral("RIFF\0\0\0\0WAVEfmt "), ""},
      {QByteArrayLiteral("II*\0"), "tiff"},
      {QByteArrayLiteral("MM\0*"), "tiff"},
      {QByteArrayLiteral("%PDF-1.4"), "pdf"},
      {QByteArrayLiteral("\x1F\x8B\x08"), "svgz"},
      {QByteArrayLiteral("\xEF\xBB\xBF  <?xml version"), "svg"},
      {QByteArrayLiteral("<svg xmlns"), "svg"},
      {QByteArrayLiteral("plain text"), ""},
  };
  for (const auto& [head, format] : cases) {
    EXPECT_EQ(platform::ImageFormatOf(head, QStringLiteral("x.png")), format) << head.toStdString();
  }
  EXPECT_EQ(platform::ImageFormatOf("\0\0\2\0", QStringLiteral("x.TGA")), "tga");
}

// The EXIF orientation turns the picture: 6 shows the stored picture turned
// 90° to the right, so its left half comes on top.
TEST(DecodeImage, AJpegsExifOrientationIsApplied) {
  Sandbox box;
  const QByteArray jpeg = WithExifOrientation(Encoded(HalvesImage(QSize(40, 20)), "jpeg"), 6);
  const QImage image = LoadPictureFile(box.write("turned.jpg", jpeg)).image();
  ASSERT_EQ(image.size(), QSize(20, 40));
  EXPECT_GT(image.pixelColor(10, 10).red(), 200) << "the left half is on top";
  EXPECT_GT(image.pixelColor(10, 30).blue(), 200);
  // Reduced to a bound, the turned size is what must fit.
  EXPECT_EQ(LoadPictureFile(box.path("turned.jpg"), QSize(100, 20)).sizePixels(), QSize(10, 20));
}

// Larger than the bound: reduced to fit in it, keeping its proportions, in
// every format (those that cannot decode reduced are reduced after).
TEST(DecodeImage, AnImageLargerThanTheBoundIsReducedToFit) {
  Sandbox box;
  const QImage image = HalvesImage(QSize(400, 100));
  const std::pair<const char*, QByteArray> cases[] = {
      {"a.png", Encoded(image, "png")},   {"a.jpg", Encoded(image, "jpeg")},
      {"a.webp", Encoded(image, "webp")}, {"a.tif", Encoded(image, "tiff")},
      {"a.tga", TgaVersion1(image)},      {"a.svg", HalvesSvg({400, 100})},
      {"a.pdf", HalvesPdf({300, 75})},  // 400 × 100 pixels at 96 dpi
  };
  for (const auto& [name, bytes] : cases) {
    const QString path = box.write(name, bytes);
    const Picture reduced = LoadPictureFile(path, QSize(100, 100));
    EXPECT_EQ(reduced.sizePixels(), QSize(100, 25)) << name;
    ExpectHalves(reduced.image(), name);
    EXPECT_EQ(LoadPictureFile(path, QSize(400, 100)).sizePixels(), QSize(400, 100))
        << name << " fits as it is";
  }
}

// A small file claiming a huge picture: a progressive JPEG claiming 20000 ×
// 20000 pixels (whose coefficients alone would take 1.2 GB) is refused before
// decoding; the same claim in a baseline JPEG decodes reduced, or fails.
TEST(DecodeImage, HugeClaimsStayWithinTheMemoryLimit) {
  Sandbox box;
  const QImage small = HalvesImage(QSize(64, 64));
  const QByteArray bomb = WithClaimedSize(Encoded(small, "jpeg", true), 20000, 20000);
  EXPECT_GT(platform::JpegCoefficientBytes(bomb), qint64{1000} * 1024 * 1024);
  EXPECT_EQ(ErrorNumberOf(box.write("bomb.jpg", bomb), QSize(800, 600)), platform::kErrInvalidPicture);
  EXPECT_EQ(platform::JpegCoefficientBytes(Encoded(small, "jpeg")), 0)
      << "a baseline JPEG decodes row by row";
  const QByteArray baseline = WithClaimedSize(Encoded(small, "jpeg"), 20000, 20000);
  try {
    EXPECT_EQ(LoadPictureFile(box.write("baseline.jpg", baseline), QSize(800, 600)).sizePixels(),
              QSize(600, 600));
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrInvalidPicture);  // or libjpeg gives up on the missing rows
  }
  EXPECT_EQ(ErrorNumberOf(box.path("baseline.jpg")), platform::kErrInvalidPicture)
      << "whole, it is over the limit";
}

TEST(DecodeImage, AnAnimatedGifGivesItsFirstFrameAndItsFile) {
  Sandbox box;
  const QByteArray gif = RedBlueGif();
  const Picture picture = LoadPictureFile(box.write("anim.gif", gif));
  EXPECT_EQ(picture.sizePixels(), QSize(4, 2));
  EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::red));
  ASSERT_NE(picture.animation(), nullptr);
  EXPECT_EQ(picture.animation()->bytes, gif);
  EXPECT_EQ(picture.animation()->format, "gif");
  EXPECT_EQ(picture.animation()->size, QSize(4, 2));
  EXPECT_EQ(LoadPictureFile(box.path("anim.gif"), QSize(2, 2)).animation()->size, QSize(2, 1));
}

TEST(DecodeImage, ACancelledDecodeFails) {
  Sandbox box;
  const QString path = box.write("a.png", Encoded(HalvesImage(QSize(64, 64)), "png"));
  const std::atomic<bool> cancelled = true;
  EXPECT_THROW(LoadPictureFile(path, {}, &cancelled), platform::Error);
}

TEST(DecodesQuickly, SmallAndOwnPicturesAreQuickLargeAndDrawnOnesAreNot) {
  Sandbox box;
  EXPECT_TRUE(platform::DecodesQuickly(box.write("small.png", Encoded(HalvesImage(QSize(500, 500)), "png"))));
  EXPECT_FALSE(
      platform::DecodesQuickly(box.write("large.png", Encoded(HalvesImage(QSize(600, 500)), "png"))));
  EXPECT_FALSE(platform::DecodesQuickly(box.write("a.svg", HalvesSvg({4, 4}))));
  EXPECT_FALSE(platform::DecodesQuickly(box.write("a.pdf", HalvesPdf({4, 4}))));
  QImage large(2000, 2000, QImage::Format_RGB32);
  large.fill(Qt::gray);
  ASSERT_TRUE(large.save(box.path("large.bmp"), "BMP"));
  EXPECT_TRUE(platform::DecodesQuickly(box.path("large.bmp"))) << "a bitmap is read as before";
  EXPECT_TRUE(platform::DecodesQuickly(box.path("missing.png")));
  EXPECT_TRUE(platform::DecodesQuickly(box.fifo("pipe.png")));
}

}  // namespace
