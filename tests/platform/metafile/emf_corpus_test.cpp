#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPainter>

#include "platform/metafile/metafile.h"

// The real enhanced metafiles that scripts/emf_corpus.sh fetches into the
// build folder (or $QUORVIN_EMF_CORPUS): each good one loads and draws
// something; the corrupted ones never crash the reader or the player.

namespace {

using platform::Metafile;

QString CorpusDir() {
  const QByteArray env = qgetenv("QUORVIN_EMF_CORPUS");
  return env.isEmpty() ? QStringLiteral(QUORVIN_EMF_CORPUS_DIR) : QString::fromLocal8Bit(env);
}

#define SKIP_WITHOUT_EMF_CORPUS()                               \
  if (!QFile::exists(CorpusDir() + QStringLiteral("/SOURCES"))) \
  GTEST_SKIP() << "needs the EMF corpus in " << CorpusDir().toStdString() << " (scripts/emf_corpus.sh)"

QStringList Files(const QString& folder) {
  QStringList files;
  QDirIterator it(CorpusDir() + QLatin1Char('/') + folder, {QStringLiteral("*.emf")}, QDir::Files);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

constexpr QRgb kGrey = 0xFF808080;

// Loads and draws a file fitted into 160 x 160 on grey; the count of pixels
// drawn, or -1 when it does not load.
int Draw(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  std::optional<Metafile> m = Metafile::Load(f.readAll());
  if (!m) return -1;
  const QSize size = m->sizePixels().scaled(160, 160, Qt::KeepAspectRatio).expandedTo({8, 8});
  QImage image(size, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter painter(&image);
  m->Render(painter, QRectF(QPointF(0, 0), size));
  painter.end();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != kGrey;
  return n;
}

TEST(EmfCorpus, EveryGoodFileLoadsAndDraws) {
  SKIP_WITHOUT_EMF_CORPUS();
  const QStringList files = Files(QStringLiteral("libemf2svg")) + Files(QStringLiteral("libuemf"));
  EXPECT_EQ(files.size(), 196);
  // test-030 holds object selections and nothing to draw; test-038 and
  // test_libuemf_p_ref hold EMF+ records only.
  const QStringList empty = {QStringLiteral("libemf2svg/test-030.emf")};
  for (const QString& path : files) {
    const bool drawsNothing =
        std::any_of(empty.begin(), empty.end(), [&](const QString& e) { return path.endsWith(e); });
    EXPECT_EQ(Draw(path) > 0, !drawsNothing) << path.toStdString();
  }
}

TEST(EmfCorpus, CorruptedFilesLoadOrFailWithoutHarm) {
  SKIP_WITHOUT_EMF_CORPUS();
  const QStringList files = Files(QStringLiteral("libemf2svg-corrupted"));
  EXPECT_EQ(files.size(), 21);
  for (const QString& path : files) Draw(path);
}

TEST(EmfCorpus, FramesGiveTheSizes) {
  SKIP_WITHOUT_EMF_CORPUS();
  QFile f(CorpusDir() + QStringLiteral("/libuemf/test_libuemf_ref.emf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::optional<Metafile> m = Metafile::Load(f.readAll());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->sizeTwips(), QSize(16837, 11904)) << "an A4 landscape frame of 296.99 x 209.99 mm";
}

}  // namespace
