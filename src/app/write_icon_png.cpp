// Writes the program icon as PNGs for the desktop's icon theme, one folder per
// size (DIR/16x16/quorvin.png ... DIR/256x256/quorvin.png); run by the build,
// so the icon has one source, the image the window shows.
//
// The icon is 32 x 32 pixel art: sizes that are whole multiples of it are
// scaled by repeating pixels, so every line stays sharp; any other size is the
// nearest whole multiple above it, smoothed down.

#include <QDir>
#include <cstdio>

#include "platform/ui/program_icon.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage Scaled(const QImage& icon, int size) {
  const int factor = (size + icon.width() - 1) / icon.width();
  const QImage sharp = icon.scaled(icon.width() * factor, icon.height() * factor, Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
  if (sharp.width() == size) return sharp;
  return sharp.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const QImage icon = platform::ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (const int size : kSizes) {
    const QString folder = QStringLiteral("%1x%1").arg(size);
    if (!out.mkpath(folder) || !Scaled(icon, size).save(out.filePath(folder + "/quorvin.png"), "PNG")) {
      std::fprintf(stderr, "%s: cannot write the %d px icon\n", argv[0], size);
      return 1;
    }
  }
  return 0;
}
