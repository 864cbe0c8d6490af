#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// Conversions that fail instead of replacing a character: a byte sequence
// that is not valid in the encoding, or a character the encoding cannot hold,
// gives no result. CP932 goes through glibc iconv (the NEC and IBM extensions
// and half-width katakana included).

bool IsValidUtf8(QByteArrayView bytes);
bool IsValidCp932(QByteArrayView bytes);
std::optional<QString> DecodeCp932(QByteArrayView bytes);
std::optional<QByteArray> EncodeCp932(QStringView text);

}  // namespace platform
