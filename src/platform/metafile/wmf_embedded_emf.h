#pragma once

#include <QByteArray>
#include <optional>

namespace platform::wmf {

class Document;

// The enhanced metafile a WMF carries in its MFCOMMENT escapes ("WMFC"
// chunks, as Word writes them beside a WMF fallback), joined in file order.
// None unless every chunk's header agrees with the first's (type, version,
// chunk count, total size), each chunk holds the bytes it declares, the
// chunks come in order (each one's remaining count is what the chunks after
// it hold), their number is the declared count and their sizes add up to the
// declared total, which cannot exceed the file's size. Whether the joined
// bytes are a readable EMF is the caller's to check.
std::optional<QByteArray> EmbeddedEmf(const Document& doc);

}  // namespace platform::wmf
