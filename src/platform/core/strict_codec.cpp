#include "platform/core/strict_codec.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace platform {
namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Converts all of `in` between two iconv encodings, appending to *out unless
// out is null (then it only checks). False when a byte is invalid, a
// character has no mapping, or the input ends in the middle of a character.
bool Iconv(QByteArrayView in, const char* to, const char* from, QByteArray* out) {
  iconv_t raw = iconv_open(to, from);
  if (raw == reinterpret_cast<iconv_t>(-1)) return false;
  std::unique_ptr<void, IconvCloser> cd(raw);
  char chunk[16384];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = static_cast<size_t>(in.size());
  while (srcLeft > 0) {
    char* dst = chunk;
    size_t dstLeft = sizeof chunk;
    const size_t rc = iconv(raw, &src, &srcLeft, &dst, &dstLeft);
    if (out) out->append(chunk, dst - chunk);
    if (rc == static_cast<size_t>(-1) ? errno != E2BIG : rc != 0)
      return false;  // glibc counts lossy ("irreversible") mappings in rc
  }
  return true;
}

// A UTF-8 lead byte: the length of its sequence (0 for a byte that cannot
// lead one), its payload bits, and the smallest code point of that length.
struct Lead {
  int length;
  char32_t bits;
  char32_t min;
};

Lead ReadLead(unsigned char b) {
  if ((b & 0xE0) == 0xC0) return {2, char32_t(b & 0x1F), 0x80};
  if ((b & 0xF0) == 0xE0) return {3, char32_t(b & 0x0F), 0x800};
  if ((b & 0xF8) == 0xF0) return {4, char32_t(b & 0x07), 0x10000};
  return {0, 0, 0};
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  for (qsizetype i = 0; i < size;) {
    // Plain ASCII runs are checked eight bytes at a time.
    std::uint64_t eight;
    if (size - i >= 8 && (std::memcpy(&eight, p + i, 8), (eight & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const Lead lead = ReadLead(p[i]);
    if (lead.length == 0 || size - i < lead.length) return false;
    char32_t codePoint = lead.bits;
    for (int k = 1; k < lead.length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (codePoint < lead.min || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return false;
    i += lead.length;
  }
  return true;
}

bool IsValidCp932(QByteArrayView bytes) { return Iconv(bytes, "UTF-8", "CP932", nullptr); }

std::optional<QString> DecodeCp932(QByteArrayView bytes) {
  QByteArray utf8;
  if (!Iconv(bytes, "UTF-8", "CP932", &utf8)) return std::nullopt;
  return QString::fromUtf8(utf8);
}

std::optional<QByteArray> EncodeCp932(QStringView text) {
  QByteArray cp932;
  if (!Iconv(text.toUtf8(), "CP932", "UTF-8", &cp932)) return std::nullopt;
  return cp932;
}

}  // namespace platform
