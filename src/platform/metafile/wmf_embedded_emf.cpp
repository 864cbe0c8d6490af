/*
 * Rebuilds one enhanced metafile from the pieces spread over a document's escape records.
 * ReadChunk sorts each escape into foreign, usable or damaged; EmbeddedEmf passes over the foreign
 * ones and gives up at the first damaged one. The first usable chunk sets the count and total for
 * those after it, and the bytes joined so far decide what each chunk must declare as remaining.
 */
#include "platform/metafile/wmf_embedded_emf.h"

#include "platform/metafile/wmf_bytes.h"
#include "platform/metafile/wmf_document.h"
#include "platform/metafile/wmf_records.h"

namespace platform::wmf {
namespace {

constexpr quint16 kMfComment = 0x000F;
constexpr quint32 kWmfcIdentifier = 0x43464D57;  // "WMFC"
constexpr quint32 kEnhancedMetafileComment = 0x00000001;
constexpr quint32 kWmfcVersion = 0x00010000;

struct Chunk {
  quint32 count = 0, size = 0, remaining = 0, total = 0;
  QByteArrayView data;
};

enum class Read { kNotAChunk, kChunk, kBad };

// Reads an escape record's parameters as a WMFC chunk: identifier, type,
// version, checksum, flags, chunk count, this chunk's size, the bytes the
// chunks after it hold, the total size, then this chunk's bytes.
Read ReadChunk(QByteArrayView params, Chunk& chunk) {
  ByteReader in(params);
  const quint16 escape = in.u16(), byteCount = in.u16();
  const QByteArrayView data = in.bytes(byteCount);
  ByteReader c(data);
  const quint32 identifier = c.u32();
  // Failing up to the identifier means some other escape; past it the record has claimed to be a
  // chunk, so failures count as damage.
  if (!in.ok() || escape != kMfComment || !c.ok() || identifier != kWmfcIdentifier) return Read::kNotAChunk;
  const quint32 type = c.u32(), version = c.u32();
  c.skip(2);  // checksum: writers' sums are not relied on
  c.skip(4);  // flags
  chunk.count = c.u32();
  chunk.size = c.u32();
  chunk.remaining = c.u32();
  chunk.total = c.u32();
  if (!c.ok() || type != kEnhancedMetafileComment || version != kWmfcVersion) return Read::kBad;
  if (chunk.size > static_cast<quint64>(c.remaining())) return Read::kBad;
  chunk.data = c.bytes(chunk.size);
  return Read::kChunk;
}

}  // namespace

std::optional<QByteArray> EmbeddedEmf(const Document& doc) {
  QByteArray emf;
  std::optional<Chunk> first;
  quint32 chunks = 0;
  for (const Record& r : doc.records()) {
    if (r.function != kEscape) continue;
    Chunk chunk;
    const Read read = ReadChunk(doc.params(r), chunk);
    if (read == Read::kNotAChunk) continue;
    if (read == Read::kBad) return std::nullopt;
    if (!first) {
      // The total is held to the file's size before reserve() uses it, so a false header cannot
      // ask for a huge buffer.
      if (chunk.count == 0 || chunk.total == 0 || chunk.total > static_cast<quint64>(doc.bytes().size()))
        return std::nullopt;
      first = chunk;
      emf.reserve(chunk.total);
    }
    if (chunk.count != first->count || chunk.total != first->total || chunks == first->count)
      return std::nullopt;
    // With a total of 100, chunks of 60 and 40 bytes must declare 40 and 0 remaining. Testing
    // against the total first keeps the subtraction from wrapping below zero.
    const quint64 after = static_cast<quint64>(emf.size()) + chunk.size;
    if (after > first->total || chunk.remaining != first->total - after) return std::nullopt;
    emf.append(chunk.data.data(), chunk.data.size());
    ++chunks;
  }
  if (!first || chunks != first->count || emf.size() != static_cast<qsizetype>(first->total))
    return std::nullopt;
  return emf;
}

}  // namespace platform::wmf
