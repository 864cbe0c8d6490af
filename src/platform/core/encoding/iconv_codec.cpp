#include "platform/core/encoding/iconv_codec.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

enum class Outcome {
  kDone,
  kLossy,    // all converted, but glibc counted a mapping that is not exact
  kInvalid,  // stopped at a byte sequence (or character) it cannot convert
  kCut,      // stopped at a character cut off by the end of the input
};

// Runs iconv over the rest of the input, growing *out as needed. On return
// `in`/`inLeft` point at the first byte not converted.
Outcome Convert(iconv_t cd, char** in, size_t* inLeft, QByteArray* out) {
  while (true) {
    const qsizetype used = out->size();
    const qsizetype room = std::max<qsizetype>(64, static_cast<qsizetype>(*inLeft) * 4);
    out->resize(used + room);
    char* outPtr = out->data() + used;
    size_t outLeft = static_cast<size_t>(room);
    const size_t rc = iconv(cd, in, inLeft, &outPtr, &outLeft);
    out->resize(used + room - static_cast<qsizetype>(outLeft));
    if (rc != static_cast<size_t>(-1)) return rc == 0 ? Outcome::kDone : Outcome::kLossy;
    if (errno == E2BIG) continue;
    return errno == EINVAL ? Outcome::kCut : Outcome::kInvalid;
  }
}

char* Start(QByteArrayView bytes) { return const_cast<char*>(bytes.data()); }

QString FromUtf16Bytes(const QByteArray& utf16) {
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

// The first trail byte's range after a UTF-8 lead byte, and how many trail
// bytes follow it; 0 trail bytes for a byte that cannot lead a sequence. The
// narrowed ranges exclude overlong forms, surrogates and values past U+10FFFF.
struct Utf8Lead {
  int trail;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

Utf8Lead ReadUtf8Lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1};
  if (lead == 0xE0) return {2, 0xA0};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2};
  if (lead == 0xF0) return {3, 0x90};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {3};
  return {0};
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes, InputEnd end) {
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
    Utf8Lead lead = ReadUtf8Lead(p[i]);
    if (lead.trail == 0) return false;
    ++i;
    for (int k = 0; k < lead.trail; ++k, ++i) {
      if (i == size) return end == InputEnd::kMayBeCut;
      if (p[i] < lead.low || p[i] > lead.high) return false;
      lead.low = 0x80;
      lead.high = 0xBF;
    }
  }
  return true;
}

bool IconvKnows(const QByteArray& encoding) {
  return IconvHandle(kHostUtf16, encoding.constData()).valid() &&
         IconvHandle(encoding.constData(), kHostUtf16).valid();
}

std::optional<QString> IconvDecodeStrictly(const QByteArray& encoding, QByteArrayView bytes, InputEnd end) {
  IconvHandle cd(kHostUtf16, encoding.constData());
  if (!cd.valid()) return std::nullopt;
  QByteArray out;
  out.reserve(bytes.size() * 2);
  char* in = Start(bytes);
  size_t inLeft = static_cast<size_t>(bytes.size());
  const Outcome outcome = Convert(cd.get(), &in, &inLeft, &out);
  if (outcome == Outcome::kDone || (outcome == Outcome::kCut && end == InputEnd::kMayBeCut))
    return FromUtf16Bytes(out);
  return std::nullopt;
}

QString IconvDecode(const QByteArray& encoding, QByteArrayView bytes, InputEnd end) {
  IconvHandle cd(kHostUtf16, encoding.constData());
  if (!cd.valid()) return QString(bytes.size(), QChar(kReplacement));
  QByteArray out;
  out.reserve(bytes.size() * 2);
  char* in = Start(bytes);
  size_t inLeft = static_cast<size_t>(bytes.size());
  while (inLeft > 0) {
    const Outcome outcome = Convert(cd.get(), &in, &inLeft, &out);
    if (outcome == Outcome::kCut && end == InputEnd::kComplete)
      for (; inLeft > 0; --inLeft) out.append(reinterpret_cast<const char*>(&kReplacement), 2);
    if (outcome != Outcome::kInvalid) break;
    out.append(reinterpret_cast<const char*>(&kReplacement), 2);
    ++in;
    --inLeft;
  }
  return FromUtf16Bytes(out);
}

std::optional<QByteArray> IconvEncode(const QByteArray& encoding, QStringView text) {
  IconvHandle cd(encoding.constData(), kHostUtf16);
  if (!cd.valid()) return std::nullopt;
  QByteArray out;
  out.reserve(text.size() * 2);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = static_cast<size_t>(text.size()) * 2;
  if (Convert(cd.get(), &in, &inLeft, &out) != Outcome::kDone) return std::nullopt;
  // Back to the initial shift state (ISO-2022-JP ends in ASCII).
  char tail[16];
  char* outPtr = tail;
  size_t outLeft = sizeof tail;
  if (iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  out.append(tail, static_cast<qsizetype>(sizeof tail - outLeft));
  return out;
}

}  // namespace platform
