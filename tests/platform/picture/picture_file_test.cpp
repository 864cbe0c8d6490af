#include "platform/picture/picture_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include "platform/core/base/error.h"
#include "platform/metafile/emf_builder.h"
#include "support/sandbox.h"

namespace {

using platform::LoadPictureFile;
using platform::Picture;
using testing_support::CorpusPath;

// Turns the outcome of a load into a number, so a load that unexpectedly succeeds gives 0 and
// fails the comparison with an error constant. Only platform::Error is caught; another exception
// type leaves the function and fails the test.
int ErrorNumberOf(const QString& path) {
  try {
    LoadPictureFile(path);
  } catch (const platform::Error& e) {
    return e.number();
  }
  return 0;
}

// Gives full paths in name order. A folder that is missing or has no match gives an empty list,
// over which a caller's loop would pass without testing anything, so callers also check a count.
QStringList CorpusFiles(const QString& folder, const QString& pattern) {
  QStringList files;
  const QDir dir(CorpusPath(folder));
  for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) files << dir.filePath(name);
  return files;
}

// Pixels that differ in the top `bits` bits of a channel or in alpha. For
// 16-bit files the suite's references stretch 5 bits to 8 (31 is 255); Qt
// shifts them up (31 is 248): they agree in the bits the file holds.
int DifferingPixels(const QImage& a, const QImage& b, int bits) {
  // With both images in one 32-bit format, the scan lines can be read as QRgb values whatever
  // format each image came in.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  // With 5 bits the shift is 3, so 255 and 248 both become 31 and count as equal. With 8 bits the
  // shift is 0 and the channels must match exactly.
  const int shift = 8 - bits;
  int differing = 0;
  // The loops take their bounds from the first image alone. The caller must have checked that the
  // sizes are equal, or a smaller second image would be read past its end.
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const bool same = qRed(p[col]) >> shift == qRed(q[col]) >> shift &&
                        qGreen(p[col]) >> shift == qGreen(q[col]) >> shift &&
                        qBlue(p[col]) >> shift == qBlue(q[col]) >> shift && qAlpha(p[col]) == qAlpha(q[col]);
      differing += same ? 0 : 1;
    }
  }
  return differing;
}

// Bitmaps written here by Qt, so the main path holds without the sample files:
// a palette and a true-colour file, each with its own pixels and size, whatever
// the extension says.
TEST(LoadPictureFile, BitmapsQtWritesLoadWithTheirPixels) {
  testing_support::Sandbox box;
  // The odd width matters: seven 24-bit pixels take 21 bytes, which a bitmap file pads to 24, so a
  // reader that forgets the padding skews the rows. The largest channel values are 6 * 30 = 180
  // and 4 * 50 = 200, so none wraps.
  QImage truecolour(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) truecolour.setPixel(x, y, qRgb(x * 30, y * 50, 200));
  const QImage palette = truecolour.convertToFormat(QImage::Format_Indexed8);
  for (const QImage& image : {truecolour, palette}) {
    const QString path = box.path(image.format() == QImage::Format_Indexed8 ? "pal.dib" : "rgb.bmp");
    ASSERT_TRUE(image.save(path, "BMP"));
    const Picture picture = LoadPictureFile(path);
    EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap) << path.toStdString();
    // The loaded image may have another pixel format than the saved one, so both are brought to
    // RGB32. The palette image is compared with itself, not with the true-colour original, so a
    // colour changed in making the palette does no harm.
    EXPECT_EQ(picture.image().convertToFormat(QImage::Format_RGB32),
              image.convertToFormat(QImage::Format_RGB32))
        << path.toStdString();
  }
}

// Every good file of the BMP suite against the reference rendering that the
// suite's page shows beside it (for a file with non-square pixels, the one
// drawn pixel for pixel).
TEST(LoadPictureFile, EveryGoodBitmapMatchesTheSuitesReference) {
  SKIP_WITHOUT_CORPUS();
  // File name and reference name, both without extension. Files that store one picture in
  // different ways share a reference, as pal8rle and pal8topdown do with pal8.
  const std::pair<const char*, const char*> references[] = {
      {"pal1", "pal1"},           {"pal1bg", "pal1bg"},
      {"pal1wb", "pal1"},         {"pal4", "pal4"},
      {"pal4gs", "pal4gs"},       {"pal4rle", "pal4"},
      {"pal8-0", "pal8"},         {"pal8", "pal8"},
      {"pal8gs", "pal8gs"},       {"pal8nonsquare", "pal8nonsquare-e"},
      {"pal8os2", "pal8"},        {"pal8rle", "pal8"},
      {"pal8topdown", "pal8"},    {"pal8v4", "pal8"},
      {"pal8v5", "pal8"},         {"pal8w124", "pal8w124"},
      {"pal8w125", "pal8w125"},   {"pal8w126", "pal8w126"},
      {"rgb16-565", "rgb16-565"}, {"rgb16-565pal", "rgb16-565"},
      {"rgb16", "rgb16"},         {"rgb16bfdef", "rgb16"},
      {"rgb24", "rgb24"},         {"rgb24pal", "rgb24"},
      {"rgb32", "rgb24"},         {"rgb32bf", "rgb24"},
      {"rgb32bfdef", "rgb24"},
  };
  // A bitmap added to the folder without a row in the table fails here.
  ASSERT_EQ(CorpusFiles("bmp/good", "*.bmp").size(), std::size(references));
  for (const auto& [file, reference] : references) {
    const Picture picture = LoadPictureFile(CorpusPath(QStringLiteral("bmp/good/%1.bmp").arg(file)));
    const QImage expected(CorpusPath(QStringLiteral("bmp/html/%1.png").arg(reference)));
    ASSERT_FALSE(expected.isNull()) << reference;
    EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap) << file;
    // This has to stop the test, since DifferingPixels relies on equal sizes.
    ASSERT_EQ(picture.image().size(), expected.size()) << file;
    // The rgb16 files are compared in their top 5 bits, also the 565 ones, whose green has 6.
    EXPECT_EQ(DifferingPixels(picture.image(), expected, QByteArray(file).startsWith("rgb16") ? 5 : 8), 0)
        << file;
    // A pixel is 15 twips, as 1440 twips to the inch at 96 pixels to the inch give. A picture of
    // 127 × 64 pixels measures 1905 × 960.
    EXPECT_EQ(picture.sizeTwips(), expected.size() * 15) << file;
  }
}

// Questionable and bad files: each loads what Qt's reader makes of it or
// fails as an invalid picture, and none takes long.
TEST(LoadPictureFile, QuestionableAndBadBitmapsLoadOrFailCleanly) {
  SKIP_WITHOUT_CORPUS();
  for (const QString& folder : {QStringLiteral("bmp/questionable"), QStringLiteral("bmp/bad")}) {
    int loaded = 0;
    for (const QString& file : CorpusFiles(folder, "*.bmp")) {
      try {
        const Picture picture = LoadPictureFile(file);
        EXPECT_FALSE(picture.image().isNull()) << file.toStdString();
        // Qt is told the format here, so its reading does not depend on the file's extension.
        EXPECT_EQ(QImage(file, "bmp").size(), picture.image().size()) << file.toStdString();
        ++loaded;
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::kErrInvalidPicture) << file.toStdString();
      }
    }
    // Since a refusal is accepted for each single file, a loader that refused them all would pass
    // without this count.
    EXPECT_GT(loaded, 0) << folder.toStdString();
  }
  // An OS/2 bitmap array ("BA") is no bitmap file.
  EXPECT_EQ(ErrorNumberOf(CorpusPath("bmp/x/ba-bm.bmp")), platform::kErrInvalidPicture);
}

// An icon file with the size and position of the image that must be chosen from it. The size is
// not looked at when qtIndex is negative.
struct IconCase {
  const char* file;
  QSize size;
  int qtIndex;  // the image of the file it is; -1: none decodes
};

TEST(LoadPictureFile, AnIconShowsTheImageNearest32x32WithTheMostColours) {
  SKIP_WITHOUT_CORPUS();
  const IconCase cases[] = {
      {"image-rs/smile.ico", {32, 32}, 0},
      {"image-rs/multiple_entries_with_different_bit_depth.ico", {32, 32}, 6},  // 32 bits, not 4 or 8
      {"image-rs/bmp-24bpp-mask.ico", {32, 32}, 0},
      {"image-rs/bmp-32bpp-alpha.ico", {32, 32}, 0},
      {"image-rs/bmp-32bpp-conflicting-and-mask.ico", {16, 16}, 0},
      {"image-rs/png-32bpp-alpha.ico", {32, 32}, 0},
      {"image-rs/png_l8.ico", {32, 32}, 0},
      {"image-rs/png_rgb8.ico", {32, 32}, 0},
      {"image-rs/two-entry-order-test.ico", {48, 48}, 0},
      {"image-rs/truncated_mask_32bpp.ico", {64, 64}, 0},
      {"image-rs/Bad_smile-incorrect-image-length.ico", {32, 32}, 0},
      {"pillow/pillow.ico", {32, 32}, 2},
      {"pillow/python.ico", {32, 32}, 1},
      {"pillow/hopper.ico", {16, 16}, 0},
      {"pillow/black_and_white.ico", {16, 16}, 0},
      {"pillow/hopper_256x256.ico", {256, 256}, 0},
      {"pillow/hopper_unexpected.ico", {}, -1},
      {"corkami/ico.ico", {13, 7}, 0},
      {"small/ico.ico", {1, 1}, 0},
  };
  // The 2 stands for the corkami and small files, which lie outside the two folders counted: 11 +
  // 6 + 2 = 19 rows.
  ASSERT_EQ(CorpusFiles("ico/image-rs", "*.ico").size() + CorpusFiles("ico/pillow", "*.ico").size() + 2,
            std::size(cases));
  for (const IconCase& c : cases) {
    const QString path = CorpusPath(QStringLiteral("ico/%1").arg(c.file));
    if (c.qtIndex < 0) {
      EXPECT_EQ(ErrorNumberOf(path), platform::kErrInvalidPicture) << c.file;
      continue;
    }
    const Picture picture = LoadPictureFile(path);
    EXPECT_EQ(picture.kind(), Picture::Kind::Icon) << c.file;
    EXPECT_EQ(picture.image().size(), c.size) << c.file;
    QImageReader reader(path, "ico");
    // The size alone cannot tell images of equal size and different depth apart, so the pixels are
    // compared with those of the one entry expected.
    reader.jumpToImage(c.qtIndex);
    EXPECT_EQ(picture.image(), reader.read()) << c.file;
  }
}

// A bitmap file header and BITMAPINFOHEADER for a 24-bit picture.
QByteArray BitmapHeader(qint32 width, qint32 height) {
  // The 14 bytes of the file header and 40 of the info header. Fields not set below stay zero,
  // which means no compression and no palette.
  QByteArray header(54, '\0');
  char* h = header.data();
  h[0] = 'B';
  h[1] = 'M';
  // The pixel data starts right behind the headers, at byte 54.
  qToLittleEndian<quint32>(54, h + 10);
  qToLittleEndian<quint32>(40, h + 14);
  qToLittleEndian<qint32>(width, h + 18);
  // Height is signed in the format, where a negative one means rows stored from the top down. A
  // negative width has no such meaning, which one of the cases below uses.
  qToLittleEndian<qint32>(height, h + 22);
  qToLittleEndian<quint16>(1, h + 26);
  qToLittleEndian<quint16>(24, h + 28);
  return header;
}

TEST(LoadPictureFile, BrokenAndOversizedFilesFailAsInvalidPictures) {
  SKIP_WITHOUT_CORPUS();
  testing_support::Sandbox box;
  QFile good(CorpusPath("bmp/good/rgb24.bmp"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray rgb24 = good.readAll();
  // The length is given because the bytes contain zeros, at which a C string would end.
  const QByteArray iconHeader("\0\0\1\0\1\0", 6);
  QByteArray manyIcons("\0\0\1\0\xff\xff", 6);  // 65535 entries, all on the one 256 × 256 image
  {
    QFile hopper(CorpusPath("ico/pillow/hopper_256x256.ico"));
    ASSERT_TRUE(hopper.open(QIODevice::ReadOnly));
    const QByteArray bytes = hopper.readAll();
    // The directory entries follow a 6-byte header and are 16 bytes each. An entry holds its
    // image's offset at byte 12, so the first entry's offset is at byte 18 of the file.
    QByteArray entry = bytes.mid(6, 16);
    // The image moves behind the enlarged directory, to 6 + 16 * 65535 = 1048566, and each
    // repeated entry points there.
    qToLittleEndian<quint32>(6 + 16 * 65535, entry.data() + 12);
    manyIcons += entry.repeated(65535) + bytes.mid(qFromLittleEndian<quint32>(bytes.constData() + 18));
  }
  // The huge bitmap claims 60000 rows of 180000 bytes, about 10.8 GB, with 4096 bytes behind the
  // header. The icon entry past the end gives offset 22, which is exactly where its 6 + 16 bytes
  // stop.
  const std::pair<const char*, QByteArray> cases[] = {
      {"empty.bmp", {}},
      {"two bytes.bmp", "BM"},
      {"header only.bmp", rgb24.left(54)},
      {"huge.bmp", BitmapHeader(60000, 60000) + QByteArray(4096, '\x7f')},
      {"negative width.bmp", BitmapHeader(-10, 10) + QByteArray(400, '\x7f')},
      {"icon directory only.ico", iconHeader},
      {"icon entry past the end.ico",
       iconHeader + QByteArray("\x20\x20\0\0\1\0\x20\0\0\1\0\0\x16\0\0\0", 16)},
      {"png.bmp", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"text.ico", "just some text"},
  };
  for (const auto& [name, bytes] : cases)
    EXPECT_EQ(ErrorNumberOf(box.write(name, bytes)), platform::kErrInvalidPicture) << name;

  // 65535 icon images stay within the decoding limit (a runaway decode ends at the test's time-out).
  EXPECT_NO_THROW(LoadPictureFile(box.write("many icons.ico", manyIcons)));

  // A truncated bitmap shows what Qt reads of it, or nothing.
  try {
    EXPECT_EQ(LoadPictureFile(box.write("truncated.bmp", rgb24.left(rgb24.size() / 2))).image().size(),
              QSize(127, 64));
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.number(), platform::kErrInvalidPicture);
  }

  // Over 256 MB on disk: refused without being read (a sparse file).
  QFile big(box.write("big.bmp", BitmapHeader(20000, 20000)));
  // Lengthens the file to 314572800 bytes, past the limit of 268435456, without writing the data.
  ASSERT_TRUE(big.resize(qint64{300} * 1024 * 1024));
  EXPECT_EQ(ErrorNumberOf(big.fileName()), platform::kErrInvalidPicture);
}

// Metafiles go to the program's own reader and keep the size it gives them.
TEST(LoadPictureFile, EveryCorpusMetafileLoadsWithItsOwnSize) {
  SKIP_WITHOUT_CORPUS();
  int loaded = 0;
  for (const QString& folder : QDir(CorpusPath("wmf")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    for (const QString& file : CorpusFiles("wmf/" + folder, "*.wmf")) {
      QFile in(file);
      ASSERT_TRUE(in.open(QIODevice::ReadOnly));
      const std::optional<platform::Metafile> expected = platform::Metafile::Load(in.readAll());
      // What the metafile reader rejects must come out of LoadPictureFile as an invalid picture,
      // not as an empty one.
      if (!expected) {
        EXPECT_EQ(ErrorNumberOf(file), platform::kErrInvalidPicture) << file.toStdString();
        continue;
      }
      const Picture picture = LoadPictureFile(file);
      EXPECT_EQ(picture.kind(), Picture::Kind::Metafile) << file.toStdString();
      EXPECT_EQ(picture.sizeTwips(), expected->sizeTwips()) << file.toStdString();
      ++loaded;
    }
  }
  // Keeps the test from passing when the folders are empty or the reader rejects nearly
  // everything.
  EXPECT_GT(loaded, 30);
}

// An enhanced metafile is a metafile picture by its header; a broken one is an invalid picture.
TEST(LoadPictureFile, EnhancedMetafilesLoadAsMetafiles) {
  testing_support::Sandbox box;
  const QByteArray emf = testing_support::EmfBuilder().Record(43, {0, 0, 10, 10}).bytes();
  const Picture picture = LoadPictureFile(box.write("drawing.wmf", emf));
  ASSERT_EQ(picture.kind(), Picture::Kind::Metafile);
  EXPECT_EQ(picture.sizeTwips(), QSize(1440, 1440));
  EXPECT_EQ(ErrorNumberOf(box.write("cut.emf", emf.left(70))), platform::kErrInvalidPicture);
}

TEST(LoadPictureFile, RecognisesPicturesByContentAndReportsMissingFiles) {
  SKIP_WITHOUT_CORPUS();
  testing_support::Sandbox box;
  QFile bitmap(CorpusPath("bmp/good/pal8.bmp"));
  ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
  QFile icon(CorpusPath("ico/image-rs/smile.ico"));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  // Each file is stored under the extension of another kind, so a loader that went by the name
  // would report the wrong kind or fail.
  EXPECT_EQ(LoadPictureFile(box.write("pal8.ico", bitmap.readAll())).kind(), Picture::Kind::Bitmap);
  EXPECT_EQ(LoadPictureFile(box.write("smile.dib", icon.readAll())).kind(), Picture::Kind::Icon);
  QFile metafile(CorpusPath("wmf/libwmf/text.wmf"));  // one without a placeable header
  ASSERT_TRUE(metafile.open(QIODevice::ReadOnly));
  EXPECT_EQ(LoadPictureFile(box.write("text.bmp", metafile.readAll())).kind(), Picture::Kind::Metafile);
  EXPECT_EQ(ErrorNumberOf(box.path("missing.bmp")), platform::kErrFileNotFound);
  EXPECT_EQ(ErrorNumberOf(box.mkdir("folder.bmp")), platform::kErrPathFileAccess);
  // Opening a pipe that has no writer normally blocks, so the loader has to refuse it before
  // waiting for data. The error is the same whichever kind of picture the name suggests.
  for (const char* pipe : {"pipe.bmp", "pipe.wmf", "pipe.ico"})
    EXPECT_EQ(ErrorNumberOf(box.fifo(QString::fromLatin1(pipe))), platform::kErrPathFileAccess) << pipe;
}

}  // namespace
