#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// Host file names are bytes; the program carries host paths as QStrings. The
// text of a host path holds every byte of it, so that any name on the disk
// can be named again:
//
// - a valid UTF-8 character stands for itself;
// - every other byte stands as U+FFFD followed by its value in two upper-case
//   hexadecimal digits: a byte that is no part of valid UTF-8 ("caf\xE9" is
//   "caf<U+FFFD>E9"), and the bytes of the characters that could not stand
//   for themselves: a "\" (the DOS separator) and U+FFFD itself.
//
// So HostPathBytes(HostPathText(b)) == b for every byte string b. A text that
// holds U+FFFD without two hexadecimal digits after it (never made here) has
// that character's UTF-8 bytes.
inline constexpr char16_t kHostByteEscape = u'\uFFFD';

QString HostPathText(QByteArrayView bytes);
QByteArray HostPathBytes(QStringView text);

// True when text is the exact form HostPathText gives, with nothing escaped:
// the UTF-8 bytes of the text are the host bytes.
bool IsPlainHostText(QStringView text);

// The CP932 reading of a host name that is not valid UTF-8: what a name
// written on Windows in Shift-JIS looks like there. Only where the bytes
// decode strictly as CP932 into a name without "\", control characters or
// U+FFFD; otherwise none.
std::optional<QString> Cp932NameReading(QByteArrayView name);

}  // namespace platform
