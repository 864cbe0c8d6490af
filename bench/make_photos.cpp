// Writes COUNT 12-megapixel JPEGs into a folder, each with the detail of a
// photograph (gradients, noise, text) and its own colours.
// Usage: make_photos FOLDER COUNT
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) return 2;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (int n = 0, count = std::atoi(argv[2]); n < count; ++n) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(n);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        line[x] =
            qRgb((x / 16 + n * 47) & 0xFF, (y / 12 + n * 23) & 0xFF, static_cast<int>(random.bounded(256)));
    }
    QPainter(&image).drawText(100, 100, QStringLiteral("photo %1").arg(n));
    if (!image.save(folder.filePath(QStringLiteral("p%1.jpg").arg(n, 3, 10, QLatin1Char('0'))), "JPEG", 90))
      return 1;
  }
  return 0;
}
