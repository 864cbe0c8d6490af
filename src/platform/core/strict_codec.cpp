#include "platform/core/strict_codec.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace platform {
namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Converts all of `in` from one iconv encoding to another; nothing when a
// byte is invalid, a character has no mapping or the input ends mid-character.
std::optional<QByteArray> Iconv(QByteArrayView in, const char* to, const char* from) {
  iconv_t raw = iconv_open(to, from);
  if (raw == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::unique_ptr<void, IconvCloser> cd(raw);

  // Three bytes out per byte in is enough between CP932 and UTF-8 (a
  // half-width katakana grows from one byte to three).
  QByteArray out;
  out.resize(in.size() * 3 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = static_cast<size_t>(in.size());
  size_t done = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + done;
    size_t dstLeft = static_cast<size_t>(out.size()) - done;
    const size_t rc = iconv(raw, &src, &srcLeft, &dst, &dstLeft);
    done = static_cast<size_t>(dst - out.data());
    if (rc == static_cast<size_t>(-1)) {
      if (errno != E2BIG) return std::nullopt;
      out.resize(out.size() * 2);
    } else if (rc != 0) {
      return std::nullopt;  // glibc counts lossy ("irreversible") mappings here
    }
  }
  out.resize(static_cast<qsizetype>(done));
  return out;
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
  // Qt's decoder rejects overlong forms, surrogates and code points above U+10FFFF.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

std::optional<QString> DecodeCp932(QByteArrayView bytes) {
  if (bytes.isEmpty()) return QString();
  std::optional<QByteArray> utf8 = Iconv(bytes, "UTF-8", "CP932");
  if (!utf8) return std::nullopt;
  return QString::fromUtf8(*utf8);
}

std::optional<QByteArray> EncodeCp932(QStringView text) {
  if (text.isEmpty()) return QByteArray();
  return Iconv(text.toUtf8(), "CP932", "UTF-8");
}

}  // namespace platform
