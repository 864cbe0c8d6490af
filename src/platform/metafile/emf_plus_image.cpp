#include <cstring>

#include "platform/metafile/emf_document.h"
#include "platform/metafile/emf_plus.h"
#include "platform/metafile/wmf_dib.h"

// EmfPlusImage: bitmaps in GDI+'s pixel formats or compressed, and metafiles.

namespace platform::emf::plus {
namespace {

using wmf::ByteReader;

// PixelFormat values, and the flag of the formats with a palette.
enum PixelFormat : quint32 {
  k1Indexed = 0x00030101,
  k4Indexed = 0x00030402,
  k8Indexed = 0x00030803,
  k16Gray = 0x00101004,
  k16Rgb555 = 0x00021005,
  k16Rgb565 = 0x00021006,
  k16Argb1555 = 0x00061007,
  k24Rgb = 0x00021808,
  k32Rgb = 0x00022009,
  k32Argb = 0x0026200A,
  k32Pargb = 0x000E200B,
};
constexpr quint32 kIndexedFlag = 0x00010000;
constexpr quint32 kMaxPalette = 256;

// Bits per pixel of the formats read, and the Qt format their rows copy into
// (4-bit and 1555 rows are converted).
std::pair<int, QImage::Format> Layout(quint32 format) {
  switch (format) {
    case k1Indexed:
      return {1, QImage::Format_Mono};
    case k4Indexed:
    case k8Indexed:
      return {format == k4Indexed ? 4 : 8, QImage::Format_Indexed8};
    case k16Gray:
      return {16, QImage::Format_Grayscale16};
    case k16Rgb555:
      return {16, QImage::Format_RGB555};
    case k16Rgb565:
      return {16, QImage::Format_RGB16};
    case k16Argb1555:
      return {16, QImage::Format_ARGB32};
    case k24Rgb:
      return {24, QImage::Format_BGR888};
    case k32Rgb:
      return {32, QImage::Format_RGB32};
    case k32Argb:
      return {32, QImage::Format_ARGB32};
    case k32Pargb:
      return {32, QImage::Format_ARGB32_Premultiplied};
    default:
      return {0, QImage::Format_Invalid};
  }
}

QImage ReadCompressed(ByteReader& in, bool decode) {
  // The formats GDI+ writes, by their signatures: never whatever other
  // reader Qt has (a PDF or SVG plugin) guessing at the bytes.
  const QByteArrayView data = in.bytes(in.remaining());
  const char* reader = data.startsWith("\x89PNG")                                              ? "png"
                       : data.startsWith("\xFF\xD8")                                           ? "jpeg"
                       : data.startsWith("GIF8")                                               ? "gif"
                       : data.startsWith("BM")                                                 ? "bmp"
                       : data.startsWith("II*") || data.startsWith(QByteArrayView("MM\0*", 4)) ? "tiff"
                                                                                               : nullptr;
  if (!reader) return {};
  return decode ? QImage::fromData(data, reader) : QImage(1, 1, QImage::Format_ARGB32);
}

QImage ReadBitmap(ByteReader& in, bool decode) {
  const qint32 w = in.i32(), h = in.i32(), stride = in.i32();
  const quint32 format = in.u32(), type = in.u32();
  if (!in.ok()) return {};
  if (type == 1) return ReadCompressed(in, decode);
  const auto [bits, qtFormat] = Layout(format);
  if (bits == 0 || w <= 0 || h <= 0 || w > 65535 || h > 65535 || qint64{w} * h * 4 > wmf::kMaxDecodedBytes ||
      stride <= 0 || qint64{stride} * 8 < qint64{w} * bits)
    return {};
  QList<QRgb> palette;
  if (format & kIndexedFlag) {
    in.skip(4);  // palette style
    const quint32 count = in.u32();
    if (!in.ok() || count == 0 || count > kMaxPalette || count * 4 > in.remaining()) return {};
    for (quint32 i = 0; i < count; ++i) palette.push_back(in.u32());
    palette.resize(1 << std::min(bits, 8), qRgb(0, 0, 0));  // indices past the palette are black
  }
  const QByteArrayView data = in.bytes(qint64{stride} * h);
  if (!in.ok()) return {};
  if (!decode) return QImage(1, 1, QImage::Format_ARGB32);
  QImage image(w, h, qtFormat);
  if (image.isNull()) return {};
  if (!palette.isEmpty()) image.setColorTable(palette);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uchar*>(data.data()) + qint64{y} * stride;
    uchar* out = image.scanLine(y);
    if (format == k4Indexed) {
      for (int x = 0; x < w; ++x) out[x] = x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    } else if (format == k16Argb1555) {
      auto* argb = reinterpret_cast<QRgb*>(out);
      for (int x = 0; x < w; ++x) {
        const int v = row[2 * x] | row[2 * x + 1] << 8;
        auto five = [](int c) { return (c << 3) | (c >> 2); };
        argb[x] = qRgba(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), v & 0x8000 ? 255 : 0);
      }
    } else {
      std::memcpy(out, row, static_cast<std::size_t>((qint64{w} * bits + 7) / 8));
    }
  }
  return image;
}

// The picture's size in the units a DrawImage's source rectangle counts: an
// enhanced metafile's frame in its device's pixels, a WMF's at 96 dpi.
QSizeF MetafileSize(const Metafile& m) {
  if (m.format() == Metafile::Format::kWmf) return m.sizePixels();
  const std::optional<Document> doc = Document::Parse(m.bytes(), nullptr);
  return doc ? doc->deviceFrame().size() : QSizeF();
}

Object ReadMetafile(ByteReader& in) {
  const quint32 type = in.u32(), size = in.u32();
  if (!in.ok() || type < 1 || type > 5 || size > in.remaining()) return {};
  std::optional<Metafile> m = Metafile::Load(in.bytes(size).toByteArray());
  // A WMF's type says so; an EMF's says which kind of EMF.
  if (!m || (m->format() == Metafile::Format::kWmf) != (type <= 2)) return {};
  const QSizeF extent = MetafileSize(*m);
  if (extent.isEmpty()) return {};
  return EmbeddedMetafile{std::make_shared<const Metafile>(std::move(*m)), extent};
}

}  // namespace

Object ReadImageObject(ByteReader& in, bool decode) {
  in.skip(4);  // version
  const quint32 type = in.u32();
  if (type == 2) return ReadMetafile(in);
  if (type != 1) return {};
  QImage image = ReadBitmap(in, decode);
  if (image.isNull()) return {};
  return image;
}

QImage ReadImage(ByteReader& in) {
  Object o = ReadImageObject(in, true);
  QImage* image = std::get_if<QImage>(&o);
  return image ? std::move(*image) : QImage();
}

}  // namespace platform::emf::plus
