#include "platform/picture/image_formats.h"

#include <QFileInfo>
#include <array>

namespace platform {

namespace {

struct Signature {
  qsizetype at;
  QByteArrayView bytes;
  const char* format;
};
// RIFF....WEBP: the four bytes between are the file's length.
const std::array<Signature, 8> kSignatures = {{
    {0, QByteArrayView("\x89PNG\r\n\x1a\n", 8), "png"},
    {0, QByteArrayView("\xFF\xD8\xFF", 3), "jpeg"},
    {0, "GIF8", "gif"},
    {8, "WEBP", "webp"},
    {0, QByteArrayView("II*\0", 4), "tiff"},
    {0, QByteArrayView("MM\0*", 4), "tiff"},
    {0, "%PDF-", "pdf"},
    {0, QByteArrayView("\x1F\x8B", 2), "svgz"},  // gzip: an SVG is the only gzipped picture read
}};

bool StartsXml(const QByteArray& head) {
  QByteArrayView text(head);
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
  text = text.trimmed();
  return text.startsWith("<?xml") || text.startsWith("<svg") || text.startsWith("<!DOCTYPE svg") ||
         text.startsWith("<!--");
}

}  // namespace

QByteArray ImageFormatOf(const QByteArray& head, const QString& fileName) {
  for (const Signature& s : kSignatures) {
    if (!QByteArrayView(head).sliced(std::min(s.at, head.size())).startsWith(s.bytes)) continue;
    if (s.at == 8 && !head.startsWith("RIFF")) return {};
    return s.format;
  }
  if (StartsXml(head)) return "svg";  // the SVG reader fails on any other XML
  if (QFileInfo(fileName).suffix().compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0) return "tga";
  return {};
}

}  // namespace platform
