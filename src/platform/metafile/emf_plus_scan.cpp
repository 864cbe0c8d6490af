#include <algorithm>

#include "platform/metafile/emf_document.h"
#include "platform/metafile/emf_plus.h"
#include "platform/metafile/emf_records.h"

// The choice between a file's EMF+ and EMF parts, from one pass over its
// records before drawing.

namespace platform::emf::plus {
namespace {

constexpr qsizetype kMaxObjectBytes = 64 << 20;

// The records the player draws, or may pass over without changing the
// picture (rendering hints, comments, the parts of a multi-format record it
// takes the first section of).
bool Known(quint16 type) {
  switch (type) {
    case kHeader:
    case kEndOfFile:
    case 0x4003:  // comment
    case kGetDc:
    case kMultiFormatStart:
    case kMultiFormatSection:
    case kMultiFormatEnd:
    case kSerializableObject:
      return true;
    default:
      break;
  }
  if (type >= kSetRenderingOrigin && type <= kSetCompositingQuality) return true;  // hints
  return type >= kObject && type <= kDrawDriverString;
}

}  // namespace

std::optional<QByteArray> ObjectParts::Add(quint16 flags, QByteArrayView data) {
  if (flags & kContinuedFlag) {
    // Each part begins with the whole object's size. GDI+ sets the flag on
    // the last part too: the object is whole when its parts hold that size.
    wmf::ByteReader in(data);
    const quint32 total = in.u32();
    if (!in.ok() || pending_.size() + data.size() > kMaxObjectBytes || total > kMaxObjectBytes) {
      pending_.clear();
      return std::nullopt;
    }
    pending_ += data.sliced(4).toByteArray();
    if (pending_.size() < total) return std::nullopt;
    QByteArray whole = std::move(pending_);
    pending_.clear();
    return whole;
  }
  QByteArray whole = pending_ + data.toByteArray();
  pending_.clear();
  return whole;
}

Part ChoosePart(const Document& doc) {
  Part part;
  bool header = false, dual = false, drawable = true, emfDraws = false, gdi = false;
  ObjectParts parts;
  for (const Record& r : doc.records()) {
    if (r.type == kHeader || r.type == kEof) continue;
    if (r.type != kComment) {
      emfDraws = emfDraws || !gdi;
      continue;
    }
    ForEachRecord(doc.record(r).sliced(8), [&](quint16 type, quint16 flags, QByteArrayView data) {
      gdi = type == kGetDc;
      if (type == kHeader && !header) {
        wmf::ByteReader h(data);
        h.skip(8);  // version, flags of the reference device
        const quint32 dpi = h.u32();
        header = true;
        dual = flags & 1;
        if (h.ok() && dpi > 0 && dpi < 10000) part.dpi = dpi;
        return;
      }
      if (!Known(type)) drawable = false;
      if (type != kObject || !drawable) return;
      if (const std::optional<QByteArray> whole = parts.Add(flags, data))
        drawable = ObjectReads((flags >> 8) & 0x7F, *whole);
    });
  }
  part.plus = header && (!dual || drawable || !emfDraws);
  return part;
}

}  // namespace platform::emf::plus
