#pragma once

#include <iconv.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The Unicode side of every conversion: UTF-16 in the host's byte order,
// which is QString's own storage.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
inline constexpr const char* kHostUtf16 = "UTF-16LE";
#else
inline constexpr const char* kHostUtf16 = "UTF-16BE";
#endif

// Conversions between Unicode and byte encodings named as glibc iconv names
// them ("CP932", "EUC-JP", "ISO-2022-JP-3", "WINDOWS-1252" ...), and the one
// UTF-8 validity rule. The strict ones give no result where a character would
// be lost; IconvDecode replaces instead.

// How the bytes of a decode end.
enum class InputEnd {
  kComplete,  // a whole file or line: a character cut off at the end makes the bytes invalid
  kMayBeCut,  // the bytes were cut off by a length limit: a character cut off at the end is dropped
};

// Owns one iconv conversion descriptor.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (valid()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // False when iconv does not know one of the two encodings.
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// UTF-8 without overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(QByteArrayView bytes, InputEnd end = InputEnd::kComplete);

// Whether iconv converts between the encoding and Unicode both ways.
bool IconvKnows(const QByteArray& encoding);

// The text, or nullopt when a byte sequence is invalid or maps to no
// character exactly, when the bytes end inside a character although `end`
// says they are complete, or when iconv does not know the encoding.
std::optional<QString> IconvDecodeStrictly(const QByteArray& encoding, QByteArrayView bytes, InputEnd end);

// Never fails: each byte iconv cannot decode becomes U+FFFD, and so do the
// bytes of a character left unfinished at the end, which are dropped instead
// when `end` says a length limit cut them. An encoding iconv does not know
// gives one U+FFFD per byte.
QString IconvDecode(const QByteArray& encoding, QByteArrayView bytes, InputEnd end);

// The bytes, or nullopt when the encoding cannot hold a character of the text
// exactly (a lone surrogate included) or iconv does not know it. Stateful
// encodings end in their initial shift state.
std::optional<QByteArray> IconvEncode(const QByteArray& encoding, QStringView text);

}  // namespace platform
