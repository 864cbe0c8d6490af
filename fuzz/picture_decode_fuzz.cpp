// Any bytes either decode to a picture, which then draws, or fail as an
// invalid picture: bitmaps, icons, metafiles and the images of Qt's readers.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/error.h"
#include "platform/picture/image_decoder.h"
#include "platform/picture/picture_file.h"

// fontconfig's caches, filled when a metafile's text first matches a font, live until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);  // image plugins (ICO) and fonts need an application
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

// The bytes go in as a TGA when their length is odd (TGA is known by its
// name alone), and are decoded within a small bound, as a pane would show them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // PDFs are left to pdfium's own fuzzing: QtPdf leaks a few KB on each broken one.
  if (bytes.startsWith("%PDF-")) return 0;
  static_cast<void>(platform::JpegCoefficientBytes(bytes));
  const QString name = size % 2 == 1 ? QStringLiteral("fuzz.tga") : QStringLiteral("fuzz");
  try {
    const platform::Picture picture = platform::DecodePicture(bytes, name, QSize(64, 64));
    if (picture.isNull()) std::abort();
    QImage image(48, 32, QImage::Format_RGB32);  // drawn cut at its edges, as a small pane does
    image.fill(Qt::gray);
    QPainter painter(&image);
    picture.Draw(painter);
  } catch (const platform::Error& e) {
    if (e.number() != platform::kErrInvalidPicture) std::abort();
  }
  return 0;
}
