// A WMF that carries an EMF in its "WMFC" comment chunks is drawn from the
// EMF where the chunks are whole and the EMF reads; otherwise from its own
// records.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <functional>
#include <vector>

#include "emf_builder.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile.h"
#include "platform/metafile/wmf_records.h"
#include "wmf_builder.h"

namespace {

using platform::Metafile;
using testing_support::EmfBuilder;
using testing_support::WmfBuilder;

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// One inch wide, two high, 100 x 200 device pixels: red over the left half.
QByteArray RedLeftHalfEmf() {
  namespace emf = platform::emf;
  EmfBuilder b(QRect(0, 0, 2540, 5080), QSize(1000, 1000), QSize(254, 254));
  b.Record(emf::kSelectObject, {0x80000008});  // the null pen
  b.Record(emf::kCreateBrushIndirect, {1, 0, EmfBuilder::Rgb(255, 0, 0), 0});
  b.Record(emf::kSelectObject, {1}).Record(emf::kRectangle, {0, 0, 50, 200});
  return b.bytes();
}

struct Chunk {
  quint32 count, size, remaining, total;
  QByteArray data;
  quint32 type = 1, version = 0x10000;
};

// The EMF cut into chunks of the given sizes, the last size repeated to the
// end, as a writer makes them.
std::vector<Chunk> Split(const QByteArray& emf, std::vector<qsizetype> sizes) {
  std::vector<QByteArray> parts;
  for (qsizetype at = 0, i = 0; at < emf.size(); ++i) {
    const QByteArray data = emf.mid(at, sizes[std::min<std::size_t>(i, sizes.size() - 1)]);
    parts.push_back(data);
    at += data.size();
  }
  std::vector<Chunk> chunks;
  quint32 left = static_cast<quint32>(emf.size());
  for (const QByteArray& data : parts) {
    left -= static_cast<quint32>(data.size());
    chunks.push_back({static_cast<quint32>(parts.size()), static_cast<quint32>(data.size()), left,
                      static_cast<quint32>(emf.size()), data});
  }
  return chunks;
}

void Put32(QByteArray& out, quint32 v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A one-inch WMF of 100 x 100 units: the chunks, then a blue fill of the
// whole frame as the fallback.
QByteArray Wmf(const std::vector<Chunk>& chunks) {
  namespace wmf = platform::wmf;
  WmfBuilder b;
  b.Placeable(0, 0, 1440, 1440, 1440).Record(wmf::kSetWindowExt, {100, 100});
  b.Record(wmf::kEscape, {0x000F, 4}, "note");  // another comment, skipped
  for (const Chunk& c : chunks) {
    QByteArray data("WMFC");
    Put32(data, c.type);
    Put32(data, c.version);
    data += QByteArray(2, '\0');  // checksum
    for (quint32 v : {0u, c.count, c.size, c.remaining, c.total}) Put32(data, v);
    data += c.data;
    b.Record(wmf::kEscape, {0x000F, static_cast<int>(data.size())}, data);
  }
  b.Record(wmf::kCreatePenIndirect, {5, 0, 0, 0, 0}).Record(wmf::kSelectObject, {0});
  b.Record(wmf::kCreateBrushIndirect, {0, 0, 255, 0}).Record(wmf::kSelectObject, {1});
  return b.Record(wmf::kRectangle, {100, 100, 0, 0}).bytes();
}

QImage Render(const Metafile& m) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m.Render(painter, QRectF(0, 0, 100, 100));
  return image;
}

TEST(WmfEmbeddedEmf, WholeChunksDrawTheEmfInTheWmfsFrame) {
  const QByteArray emf = RedLeftHalfEmf();
  for (qsizetype size : {emf.size(), qsizetype{40}}) {
    const QByteArray file = Wmf(Split(emf, {size}));
    const std::optional<Metafile> m = Metafile::Load(file);
    ASSERT_TRUE(m) << size;
    // The two-inch-high EMF is fitted into the one-inch WMF frame.
    const QImage image = Render(*m);
    EXPECT_EQ(image.pixel(25, 90), kRed) << size;
    EXPECT_EQ(image.pixel(75, 50), kWhite) << size;
    // The file stays the WMF it is, for its size and the clipboard.
    EXPECT_EQ(m->format(), Metafile::Format::kWmf);
    EXPECT_EQ(m->sizeTwips(), QSize(1440, 1440));
    EXPECT_EQ(m->mimeType(), QStringLiteral("image/x-wmf"));
    EXPECT_EQ(m->bytes(), file);
  }
}

TEST(WmfEmbeddedEmf, FaultyChunksDrawTheFallback) {
  const QByteArray emf = RedLeftHalfEmf();
  struct Case {
    const char* what;
    std::function<void(std::vector<Chunk>&)> spoil;
  };
  const Case cases[] = {
      {"a chunk missing", [](auto& c) { c.erase(c.begin() + 1); }},
      {"the last chunk missing", [](auto& c) { c.pop_back(); }},
      {"a chunk twice", [](auto& c) { c.push_back(c.back()); }},
      {"out of order", [](auto& c) { std::swap(c[0], c[1]); }},
      // Chunks of whole records: swapped, they still make an EMF, which
      // fills the rectangle before selecting the red brush.
      {"out of order after the header", [](auto& c) { std::swap(c[3], c[4]); }},
      {"a chunk shorter than its size", [](auto& c) { c[1].data.chop(4); }},
      {"sizes short of the total",
       [](auto& c) {
         for (Chunk& k : c) ++k.total;
       }},
      {"a count above the chunks",
       [](auto& c) {
         for (Chunk& k : c) ++k.count;
       }},
      {"counts that disagree", [](auto& c) { ++c[1].count; }},
      {"a total beyond the file",
       [](auto& c) {
         for (Chunk& k : c) k.total += 1 << 20;
       }},
      {"another comment type", [](auto& c) { c[0].type = 2; }},
      {"another version", [](auto& c) { c[2].version = 0x20000; }},
      {"no EMF header", [](auto& c) { c[0].data[0] = 2; }},
      {"an EMF record past the end",
       [](auto& c) {
         // The first record after the header claims 4 KB: the EMF is cut.
         c[1].data[4 + 1] = 0x10;
       }},
  };
  // The header, then one record a chunk: the pen, the brush, its selection,
  // the rectangle, the end.
  const std::vector<Chunk> whole = Split(emf, {88, 12, 24, 12, 24, 20});
  ASSERT_EQ(whole.size(), 6u);
  for (const Case& c : cases) {
    std::vector<Chunk> chunks = whole;
    c.spoil(chunks);
    const std::optional<Metafile> m = Metafile::Load(Wmf(chunks));
    ASSERT_TRUE(m) << c.what;
    const QImage image = Render(*m);
    EXPECT_EQ(image.pixel(25, 90), kBlue) << c.what;
    EXPECT_EQ(image.pixel(75, 50), kBlue) << c.what;
  }
}

}  // namespace
