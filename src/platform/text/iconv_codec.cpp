/*
 * Converts between byte encodings and QString through iconv, with host-order UTF-16 as the Unicode
 * side. Each function opens its own descriptor, so no shift state carries over between calls.
 * Decoding and encoding share Convert and differ in what they make of its outcome: replace the bad
 * byte, report it, or give up.
 */
#include "platform/text/iconv_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Unicode side of every conversion: UTF-16 in the host's byte order, which is
// QString's own storage.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

constexpr char16_t kReplacement = u'\uFFFD';

// Owns one iconv conversion descriptor.
class Iconv {
 public:
  // An unknown name makes iconv_open return -1, so valid() has to be checked before get() is used.
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (valid()) iconv_close(cd_);
  }
  // A copy would close the same descriptor twice.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Incomplete means the input ends inside a character; Invalid means iconv stopped at something it
// cannot convert.
enum class Outcome { Done, Invalid, Incomplete };

// Runs one iconv call over the rest of the input, growing the output as needed.
// On return `in`/`inLeft` point at the first byte not converted.
Outcome Convert(iconv_t cd, char** in, size_t* inLeft, QByteArray* out) {
  while (true) {
    const qsizetype used = out->size();
    // Only a guess: 100 bytes left ask for 400, 10 ask for the minimum of 64. Too small a guess
    // just costs another round.
    const qsizetype room = std::max<qsizetype>(64, static_cast<qsizetype>(*inLeft) * 4);
    out->resize(used + room);
    // Taken after the resize, which may move the buffer.
    char* outPtr = out->data() + used;
    size_t outLeft = static_cast<size_t>(room);
    const size_t rc = iconv(cd, in, inLeft, &outPtr, &outLeft);
    // Trims to what was written, so the next round appends without a gap.
    out->resize(used + room - static_cast<qsizetype>(outLeft));
    if (rc != static_cast<size_t>(-1)) return Outcome::Done;
    // Output full: iconv has already moved `in` and `inLeft` past what it converted, so the loop
    // resumes there.
    if (errno == E2BIG) continue;
    return errno == EINVAL ? Outcome::Incomplete : Outcome::Invalid;
  }
}

QString FromUtf16Bytes(const QByteArray& utf16) {
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

}  // namespace

bool IconvKnows(const QByteArray& encoding) {
  // Both directions must open, as an encoding serves for reading and writing.
  return Iconv(kUtf16, encoding.constData()).valid() && Iconv(encoding.constData(), kUtf16).valid();
}

QString IconvDecode(const QByteArray& encoding, QByteArrayView bytes) {
  Iconv cd(kUtf16, encoding.constData());
  if (!cd.valid()) return QString(bytes.size(), QChar(kReplacement));
  QByteArray out;
  out.reserve(bytes.size() * 2);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = static_cast<size_t>(bytes.size());
  while (inLeft > 0) {
    const Outcome outcome = Convert(cd.get(), &in, &inLeft, &out);
    if (outcome == Outcome::Done || outcome == Outcome::Incomplete) break;
    // Skipping one byte per failure guarantees progress: 41 FF 42 read as UTF-8 gives A, U+FFFD,
    // B.
    out.append(reinterpret_cast<const char*>(&kReplacement), 2);
    ++in;
    --inLeft;
  }
  return FromUtf16Bytes(out);
}

bool IconvDecodesStrictly(const QByteArray& encoding, QByteArrayView bytes) {
  Iconv cd(kUtf16, encoding.constData());
  if (!cd.valid()) return false;
  QByteArray out;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = static_cast<size_t>(bytes.size());
  return Convert(cd.get(), &in, &inLeft, &out) != Outcome::Invalid;
}

std::optional<QByteArray> IconvEncode(const QByteArray& encoding, QStringView text) {
  Iconv cd(encoding.constData(), kUtf16);
  if (!cd.valid()) return std::nullopt;
  QByteArray out;
  out.reserve(text.size() * 2);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = static_cast<size_t>(text.size()) * 2;
  // Incomplete is refused too, such as a high surrogate alone at the end.
  if (Convert(cd.get(), &in, &inLeft, &out) != Outcome::Done) return std::nullopt;
  // Back to the initial shift state (ISO-2022-JP ends in ASCII).
  char tail[16];
  char* outPtr = tail;
  size_t outLeft = sizeof tail;
  // With null input iconv only writes the reset sequence, which is empty for stateless encodings.
  if (iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  out.append(tail, static_cast<qsizetype>(sizeof tail - outLeft));
  return out;
}

}  // namespace platform
