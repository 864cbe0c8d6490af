/*
 * Loads a metafile as EMF or WMF, reports its size and draws it through the matching player. The
 * parsed documents are shared and constant, and each drawing builds a new player over them. A WMF
 * may hold a second document, an EMF found in its own records, which takes over the drawing while
 * size and bytes still come from the WMF.
 */
#include "platform/metafile/metafile.h"

#include <cmath>

#include "platform/core/base/twips.h"
#include "platform/metafile/emf_document.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/wmf_dib.h"
#include "platform/metafile/wmf_document.h"
#include "platform/metafile/wmf_embedded_emf.h"
#include "platform/metafile/wmf_player.h"

namespace platform {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kHundredthsMmPerInch = 2540;

// The EMF the WMF carries where it is whole and the EMF reader takes it.
std::shared_ptr<const emf::Document> CarriedEmf(const wmf::Document& doc) {
  const std::optional<QByteArray> bytes = wmf::EmbeddedEmf(doc);
  if (!bytes || !emf::Document::LooksLikeEmf(*bytes)) return nullptr;
  // No error is passed on: failing here only means that the WMF's own records are drawn.
  std::optional<emf::Document> emf = emf::Document::Parse(*bytes, nullptr);
  // Stricter than Load, which accepts a cut EMF: here the complete WMF is the better picture.
  if (!emf || emf->truncated()) return nullptr;
  return std::make_shared<const emf::Document>(std::move(*emf));
}

}  // namespace

// Exactly one of doc_ and emf_ is set, and carried_ goes only with doc_; the other methods choose
// by testing emf_.
Metafile::Metafile(std::shared_ptr<const wmf::Document> doc, std::shared_ptr<const emf::Document> carried)
    : doc_(std::move(doc)), carried_(std::move(carried)) {}
Metafile::Metafile(std::shared_ptr<const emf::Document> doc) : emf_(std::move(doc)) {}

std::optional<Metafile> Metafile::Load(const QByteArray& bytes, MetafileError* error) {
  if (emf::Document::LooksLikeEmf(bytes)) {
    std::optional<emf::Document> doc = emf::Document::Parse(bytes, error);
    if (!doc) return std::nullopt;
    return Metafile(std::make_shared<const emf::Document>(std::move(*doc)));
  }
  std::optional<wmf::Document> doc = wmf::Document::Parse(bytes, error);
  if (!doc) return std::nullopt;
  // Must run before the next line moves the document away.
  std::shared_ptr<const emf::Document> carried = CarriedEmf(*doc);
  return Metafile(std::make_shared<const wmf::Document>(std::move(*doc)), std::move(carried));
}

QSize Metafile::sizeTwips() const {
  if (emf_) {
    const QRect f = emf_->frame();
    // Widened to 64 bits before multiplying, as large frames would overflow an int. A frame 21000
    // wide (210 mm) gives 21000 * 1440 / 2540 = 11905 twips.
    return QSize(static_cast<int>(qint64{f.width()} * kTwipsPerInch / kHundredthsMmPerInch),
                 static_cast<int>(qint64{f.height()} * kTwipsPerInch / kHundredthsMmPerInch));
  }
  const QPoint e = doc_->frameExtent();
  const qint64 inch = doc_->unitsPerInch();
  // Extents may be negative where an axis is flipped, so only their magnitude counts: 3000 units
  // at 1000 per inch are 4320 twips.
  return QSize(static_cast<int>(std::abs(qint64{e.x()}) * kTwipsPerInch / inch),
               static_cast<int>(std::abs(qint64{e.y()}) * kTwipsPerInch / inch));
}

QSize Metafile::sizePixels() const {
  const QSize t = sizeTwips();
  return QSize(std::max(1, TwipsToPixels(t.width())), std::max(1, TwipsToPixels(t.height())));
}

void Metafile::Render(QPainter& painter, const QRectF& target) const {
  if (target.isEmpty()) return;
  if (emf_ || carried_)
    emf::Player(emf_ ? *emf_ : *carried_, painter, target).Play();
  else
    wmf::Player(*doc_, painter, target).Play();
}

QImage Metafile::ToImage() const {
  QSizeF size = sizePixels();
  const double bytes = size.width() * size.height() * 4;
  // The root spreads the reduction over both sides: four times the limit halves width and height.
  if (bytes > wmf::kMaxDecodedBytes) size *= std::sqrt(wmf::kMaxDecodedBytes / bytes);
  // A very thin picture could round to zero on one side, which would make a null image.
  QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  // Uses the image's final size, so the picture fills it after rounding too.
  Render(painter, QRectF(QPointF(0, 0), image.size()));
  return image;
}

const QByteArray& Metafile::bytes() const { return emf_ ? emf_->bytes() : doc_->bytes(); }

QString Metafile::mimeType() const {
  return emf_ ? QStringLiteral("image/x-emf") : QStringLiteral("image/x-wmf");
}

}  // namespace platform
