#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <memory>
#include <optional>

#include "platform/metafile/metafile_error.h"

namespace platform {

namespace wmf {
class Document;
}
namespace emf {
class Document;
}

// A Windows metafile (WMF) or enhanced metafile (EMF), read by the program's
// own reader and drawn by its own renderer. Loading parses the headers and the record stream, checking
// every length against the buffer; a malformed file does not load. Drawing
// skips records it does not know or whose fields do not fit. Copies share the
// parsed data; use from the GUI thread (fonts).
class Metafile {
 public:
  enum class Format { kWmf, kEmf };

  // A file whose stream is cut inside a record (a truncated download) loads
  // with the records before the cut; a record shorter than its own header
  // makes the stream unreadable and the file fails. Sets *error, when given,
  // to why loading failed. Placeable checksums are not checked.
  static std::optional<Metafile> Load(const QByteArray& bytes, MetafileError* error = nullptr);

  Format format() const { return emf_ ? Format::kEmf : Format::kWmf; }

  // The picture's size. A WMF's: from the placeable header's frame and units
  // per inch, else from the window extent at 96 dpi, or in twips when it is
  // 1024 x 1024 units or more. An EMF's: its header's frame (0.01 mm).
  QSize sizeTwips() const;
  // sizeTwips() at 15 twips a pixel.
  QSize sizePixels() const;

  // Draws the picture stretched into `target` (the painter's coordinates),
  // clipped to it. Leaves the painter's state as it found it. A WMF that
  // carries a whole, readable EMF in its comments is drawn from that EMF,
  // fitted into the same target; its size, bytes and type stay the WMF's.
  void Render(QPainter& painter, const QRectF& target) const;
  // The picture drawn at sizePixels() on white, scaled down where that would
  // need more than 256 MB; for the clipboard.
  QImage ToImage() const;

  // The file's bytes as loaded, for the clipboard under mimeType().
  const QByteArray& bytes() const;
  // image/x-wmf or image/x-emf.
  QString mimeType() const;

 private:
  Metafile(std::shared_ptr<const wmf::Document> doc, std::shared_ptr<const emf::Document> carried);
  explicit Metafile(std::shared_ptr<const emf::Document> doc);
  std::shared_ptr<const wmf::Document> doc_;
  std::shared_ptr<const emf::Document> emf_;
  // The EMF a WMF carries, drawn in place of its records.
  std::shared_ptr<const emf::Document> carried_;
};

}  // namespace platform
