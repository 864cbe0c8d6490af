#include "platform/metafile/wmf_document.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/metafile/wmf_bytes.h"
#include "platform/metafile/wmf_records.h"

namespace platform::wmf {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;
constexpr qsizetype kRecordHeader = 6;
constexpr int kScreenUnitsPerInch = 96;
constexpr int kTwipsPerInch = 1440;
constexpr qint64 kTwipsFrameArea = 1024 * 1024;

// Rough area the drawing records of a file without a window reach: their
// points, and for text the box from its start point along the selected
// font's escapement, the tallest font's height high, with the character
// spacing set. The area holds 0,0 and
// grows from there to every side.
class BoundsScan {
 public:
  void Add(const Document& doc, const Record& r) {
    ByteReader in(doc.params(r));
    switch (r.function) {
      case kCreateFontIndirect: {
        const int height = std::abs(int{in.i16()});
        in.skip(2);
        const int escapement = in.i16();
        fontHeight_ = std::max(fontHeight_, height);
        AddObject(in.ok() ? escapement : 0);
        break;
      }
      case kCreatePenIndirect:
      case kCreateBrushIndirect:
      case kCreatePalette:
      case kCreateRegion:
      case kCreateBrushObsolete:
      case kCreateBitmapIndirect:
      case kCreateBitmap:
      case kDibCreatePatternBrush:
      case kCreatePatternBrush:
        AddObject(std::nullopt);
        break;
      case kSelectObject:
      case kDeleteObject: {
        const int index = in.u16();
        if (!in.ok() || index >= static_cast<int>(objects_.size())) break;
        auto& slot = objects_[static_cast<std::size_t>(index)];
        if (r.function == kDeleteObject)
          slot.reset();
        else if (slot && *slot)
          escapement_ = **slot;
        break;
      }
      case kSetTextCharExtra:
        charExtra_ = in.i16();
        break;
      case kMoveTo:
      case kLineTo: {
        const int y = in.i16();
        AddPoint(in.i16(), y);
        break;
      }
      case kRectangle:
      case kEllipse: {
        const int b = in.i16(), rt = in.i16(), t = in.i16();
        AddPoint(in.i16(), t);
        AddPoint(rt, b);
        break;
      }
      case kPolygon:
      case kPolyline:
        for (int n = std::max(0, int{in.i16()}); n > 0 && in.ok(); --n) {
          const int x = in.i16();
          AddPoint(x, in.i16());
        }
        break;
      case kTextOut: {
        const int len = std::max(0, int{in.i16()});
        in.skip((len + 1) / 2 * 2);
        const int y = in.i16();
        AddText(in.i16(), y, len);
        break;
      }
      case kExtTextOut: {
        const int y = in.i16(), x = in.i16();
        AddText(x, y, std::max(0, int{in.i16()}));
        break;
      }
      default:
        break;
    }
  }
  bool any() const { return any_; }
  QPoint origin() const { return {left_, top_}; }
  QPoint extent() const { return {right_ - left_, bottom_ - top_}; }

 private:
  // An object of the table, the lowest free slot first; a font holds its
  // escapement.
  void AddObject(std::optional<int> fontEscapement) {
    const std::optional<std::optional<int>> object(fontEscapement);
    for (auto& slot : objects_) {
      if (!slot) {
        slot = object;
        return;
      }
    }
    if (objects_.size() < kMaxScannedObjects) objects_.push_back(object);
  }
  void AddPoint(double x, double y) {
    // Whole units out, past the rounding of the sines and cosines.
    constexpr double kSlack = 1e-6;
    left_ = std::min(left_, static_cast<int>(std::floor(x + kSlack)));
    top_ = std::min(top_, static_cast<int>(std::floor(y + kSlack)));
    right_ = std::max(right_, static_cast<int>(std::ceil(x - kSlack)));
    bottom_ = std::max(bottom_, static_cast<int>(std::ceil(y - kSlack)));
    any_ = true;
  }
  // The text's box turned by the escapement (tenths of a degree,
  // counter-clockwise as shown, with y running down).
  void AddText(int x, int y, int length) {
    const int h = fontHeight_ ? fontHeight_ : 16;
    const double w = std::max(0.0, length * (h * 3.0 / 5.0 + charExtra_));
    const double angle = escapement_ * std::numbers::pi / 1800.0;
    const double ux = std::cos(angle), uy = -std::sin(angle);  // along the text
    const double dx = -uy, dy = ux;                            // down the glyphs
    AddPoint(x, y);
    AddPoint(x + w * ux, y + w * uy);
    AddPoint(x + h * dx, y + h * dy);
    AddPoint(x + w * ux + h * dx, y + w * uy + h * dy);
  }
  static constexpr std::size_t kMaxScannedObjects = 65535;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, fontHeight_ = 0, escapement_ = 0, charExtra_ = 0;
  bool any_ = false;
  std::vector<std::optional<std::optional<int>>> objects_;  // none: a free slot
};

}  // namespace

std::optional<Document> Document::Parse(const QByteArray& bytes, MetafileError* error) {
  auto fail = [error](MetafileError e) {
    if (error) *error = e;
    return std::nullopt;
  };
  Document doc;
  doc.bytes_ = bytes;
  ByteReader in(bytes);
  qsizetype start = 0;
  if (in.u32() == kPlaceableKey) {
    // The checksum is not checked: writers get it wrong, and the key alone
    // identifies the header.
    in.skip(2);
    const int left = in.i16(), top = in.i16(), right = in.i16(), bottom = in.i16();
    const int inch = in.u16();
    if (!in.ok()) return fail(MetafileError::kTooShort);
    doc.placeable_ = true;
    doc.frameOrigin_ = QPoint(left, top);
    doc.frameExtent_ = QPoint(right - left, bottom - top);
    doc.unitsPerInch_ = inch > 0 ? inch : kTwipsPerInch;
    start = kPlaceableSize;
  }
  ByteReader header(QByteArrayView(bytes).sliced(std::min(start, bytes.size())));
  const int type = header.u16(), headerWords = header.u16(), version = header.u16();
  header.skip(4);
  doc.objectCount_ = header.u16();
  if (!header.ok() || bytes.size() < start + kHeaderSize) return fail(MetafileError::kTooShort);
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
    return fail(MetafileError::kBadHeader);
  if (const MetafileError e = doc.ReadRecords(start + kHeaderSize); e != MetafileError::kNone) return fail(e);
  doc.FindFrame();
  if (doc.frameExtent_.x() == 0 || doc.frameExtent_.y() == 0) return fail(MetafileError::kNoSize);
  if (error) *error = MetafileError::kNone;
  return doc;
}

MetafileError Document::ReadRecords(qsizetype pos) {
  while (bytes_.size() - pos >= kRecordHeader) {
    ByteReader in(QByteArrayView(bytes_).sliced(pos, kRecordHeader));
    const quint32 words = in.u32();
    const quint16 function = in.u16();
    if (words < 3) return MetafileError::kBadRecord;
    if (words > static_cast<quint64>(bytes_.size() - pos) / 2) {
      truncated_ = true;  // a cut-off file: keep the records before the cut
      return MetafileError::kNone;
    }
    const qsizetype size = static_cast<qsizetype>(words) * 2;
    if (function == kEof) return MetafileError::kNone;
    records_.push_back({function, pos + kRecordHeader, size - kRecordHeader});
    pos += size;
  }
  truncated_ = pos != bytes_.size();
  return MetafileError::kNone;
}

void Document::FindFrame() {
  if (placeable_) return;
  std::optional<QPoint> origin, extent;
  BoundsScan bounds;
  for (const Record& r : records_) {
    ByteReader in(params(r));
    const int y = in.i16(), x = in.i16();
    if (r.function == kSetWindowOrg && !origin && in.ok()) origin = QPoint(x, y);
    if (r.function == kSetWindowExt && !extent && in.ok()) extent = QPoint(x, y);
    bounds.Add(*this, r);
  }
  if (extent) {
    frameOrigin_ = origin.value_or(QPoint());
    frameExtent_ = *extent;
  } else if (bounds.any()) {
    frameOrigin_ = bounds.origin();
    frameExtent_ = bounds.extent();
  }
  // Without a placeable header nothing says how large a unit is. Small frames
  // are screen pixels at 96 an inch, which is what LibreOffice shows for every
  // such file of the corpus up to 443 x 182. Frames of a million units and more
  // (MathType's equations: 4800 x 1792 with 384-unit text) would be pictures of
  // many screens at that rate; they are written in twips, as libwmf and
  // ImageMagick take them from that size on, so a 4800-unit frame is 3.3 inches.
  const qint64 area = std::abs(qint64{frameExtent_.x()}) * std::abs(qint64{frameExtent_.y()});
  unitsPerInch_ = area >= kTwipsFrameArea ? kTwipsPerInch : kScreenUnitsPerInch;
}

}  // namespace platform::wmf
