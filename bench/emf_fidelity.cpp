// Compares our renderings of enhanced metafiles with LibreOffice's: for each
// FILE.emf in CORPUS (searched recursively, FILE being its path with '/' as
// '_') with a REFERENCE/FILE.png, a Draw page of A4 portrait as
// `soffice --convert-to png` exports it, crops the page to where LibreOffice
// placed the picture (its frame's size, centred, shrunk to fit inside 10 mm
// margins where it is larger), renders the file at that size on white,
// writes both side by side as OUT/FILE.png and prints a tab-separated line:
// the file, the size, the SSIM of the two (luminance, 11-tap Gaussian window
// of sigma 1.5) and our render time in milliseconds (load and render, the
// median of 3 runs).
// Usage: emf_fidelity CORPUS REFERENCE OUT
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/metafile/metafile.h"

namespace {

using Plane = std::vector<double>;

Plane Luma(const QImage& image) {
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter(&flat).drawImage(0, 0, image);
  Plane out(static_cast<std::size_t>(flat.width()) * flat.height());
  for (int y = 0; y < flat.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    for (int x = 0; x < flat.width(); ++x)
      out[static_cast<std::size_t>(y) * flat.width() + x] =
          0.299 * qRed(row[x]) + 0.587 * qGreen(row[x]) + 0.114 * qBlue(row[x]);
  }
  return out;
}

// Separable Gaussian blur, edges clamped.
Plane Blur(const Plane& in, int w, int h) {
  static const std::array<double, 11> kernel = [] {
    std::array<double, 11> k{};
    double sum = 0;
    for (int i = 0; i < 11; ++i) sum += k[i] = std::exp(-(i - 5) * (i - 5) / (2 * 1.5 * 1.5));
    for (double& v : k) v /= sum;
    return k;
  }();
  Plane tmp(in.size()), out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0;
      for (int i = 0; i < 11; ++i)
        s += kernel[i] * in[static_cast<std::size_t>(y) * w + std::clamp(x + i - 5, 0, w - 1)];
      tmp[static_cast<std::size_t>(y) * w + x] = s;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0;
      for (int i = 0; i < 11; ++i)
        s += kernel[i] * tmp[static_cast<std::size_t>(std::clamp(y + i - 5, 0, h - 1)) * w + x];
      out[static_cast<std::size_t>(y) * w + x] = s;
    }
  return out;
}

double Ssim(const QImage& a, const QImage& b) {
  const int w = a.width(), h = a.height();
  const Plane x = Luma(a), y = Luma(b);
  Plane xx(x.size()), yy(x.size()), xy(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) xx[i] = x[i] * x[i], yy[i] = y[i] * y[i], xy[i] = x[i] * y[i];
  const Plane mx = Blur(x, w, h), my = Blur(y, w, h), sxx = Blur(xx, w, h), syy = Blur(yy, w, h),
              sxy = Blur(xy, w, h);
  constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double vx = sxx[i] - mx[i] * mx[i], vy = syy[i] - my[i] * my[i], cxy = sxy[i] - mx[i] * my[i];
    sum +=
        (2 * mx[i] * my[i] + c1) * (2 * cxy + c2) / ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
  }
  return sum / static_cast<double>(x.size());
}

constexpr double kPageMm[] = {210, 297};
constexpr double kMarginMm = 10;

// Where on LibreOffice's page the picture lies, in the page's pixels.
QRect Placement(const platform::Metafile& m, QSize page) {
  const double w = m.sizeTwips().width() * 25.4 / 1440, h = m.sizeTwips().height() * 25.4 / 1440;
  const double fit = std::min({1.0, (kPageMm[0] - 2 * kMarginMm) / w, (kPageMm[1] - 2 * kMarginMm) / h});
  const double px = page.width() / kPageMm[0], py = page.height() / kPageMm[1];
  const QSizeF size(w * fit * px, h * fit * py);
  return QRectF(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size)
      .toRect()
      .intersected(QRect(QPoint(0, 0), page));
}

QImage Render(const QByteArray& bytes, QSize size) {
  const std::optional<platform::Metafile> m = platform::Metafile::Load(bytes);
  if (!m) return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m->Render(painter, QRectF(QPointF(0, 0), size));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: emf_fidelity CORPUS REFERENCE OUT\n");
    return 2;
  }
  const QDir corpus(QDir(QString::fromLocal8Bit(argv[1])).absolutePath()),
      reference(QString::fromLocal8Bit(argv[2])), out(QString::fromLocal8Bit(argv[3]));
  QDirIterator it(corpus.absolutePath(), {QStringLiteral("*.emf")}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  files.sort();
  for (const QString& path : files) {
    const QString rel = corpus.relativeFilePath(path);
    const QString name = QString(rel).replace(QLatin1Char('/'), QLatin1Char('_')).chopped(4);
    const QImage page(reference.filePath(name + QStringLiteral(".png")));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    const std::optional<platform::Metafile> loaded = platform::Metafile::Load(bytes);
    if (page.isNull() || !loaded) {
      std::printf("%s\t-\t-\t%s\n", qPrintable(rel),
                  loaded ? "LibreOffice wrote no picture" : "does not load");
      continue;
    }
    const QImage theirs = page.copy(Placement(*loaded, page.size())).convertToFormat(QImage::Format_RGB32);
    std::vector<double> ms;
    QImage ours;
    for (int i = 0; i < 3; ++i) {
      QElapsedTimer timer;
      timer.start();
      ours = Render(bytes, theirs.size());
      ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    QImage side(theirs.width() * 2 + 4, theirs.height(), QImage::Format_RGB32);
    side.fill(Qt::red);
    {
      QPainter p(&side);
      p.drawImage(0, 0, ours);
      p.drawImage(theirs.width() + 4, 0, theirs);
    }
    side.save(out.filePath(name + QStringLiteral(".png")));
    std::printf("%s\t%dx%d\t%.3f\t%.1f\n", qPrintable(rel), theirs.width(), theirs.height(),
                Ssim(ours, theirs), ms[1]);
    std::fflush(stdout);
  }
  return 0;
}
