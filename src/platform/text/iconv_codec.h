#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// Conversions through glibc iconv, named by iconv's encoding names
// ("CP932", "EUC-JP", "ISO-2022-JP-3", "WINDOWS-1252" ...).

// Whether iconv can convert between the encoding and Unicode.
bool IconvKnows(const QByteArray& encoding);

// Decodes leniently: each byte iconv cannot decode becomes U+FFFD, and an
// incomplete character at the end (cut off by a length limit) is dropped.
// An encoding iconv does not know gives one U+FFFD per byte.
QString IconvDecode(const QByteArray& encoding, QByteArrayView bytes);

// Whether the bytes decode without a single invalid sequence; an incomplete
// character at the end does not count against them.
bool IconvDecodesStrictly(const QByteArray& encoding, QByteArrayView bytes);

// Encodes strictly: nullopt when the encoding cannot hold a character of the
// text (or iconv does not know it). Stateful encodings end in their initial
// shift state.
std::optional<QByteArray> IconvEncode(const QByteArray& encoding, QStringView text);

}  // namespace platform
