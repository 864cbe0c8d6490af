// Fuzzes the enhanced metafile reader and player: every input that loads is
// drawn onto a small image, and once more through a rotating, shearing
// painter, where the player's own transforms combine with the caller's.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "platform/metafile/metafile.h"

// fontconfig's caches, filled when Qt first matches a font, live until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<platform::Metafile> m = platform::Metafile::Load(bytes);
  if (!m || m->format() != platform::Metafile::Format::kEmf) return 0;
  (void)m->sizeTwips();
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m->Render(painter, QRectF(0, 0, 48, 32));
  painter.rotate(30);
  painter.shear(0.2, 0);
  m->Render(painter, QRectF(4, 4, 24, 16));
  return 0;
}
