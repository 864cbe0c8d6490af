// Fuzzes the profile-file reader and an edit of a copy: any bytes parse and
// give back the same bytes; an edit reads back as written, keeps every other
// key's value, and leaves a file that is read in the encoding it was written in.
#include <QString>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/profile/profile_document.h"

namespace {

using platform::ProfileDocument;

struct Name {
  const char* section;
  const char* key;
};
constexpr std::array<Name, 7> kNames{{{"Main", "PosL"},
                                      {"main", "posm"},
                                      {"Cap", "0"},
                                      {"Cap", "写真"},
                                      {"Dir", "Short0"},
                                      {"Auto", "Time"},
                                      {"Extensions", "txt"}}};
constexpr std::array<const char*, 4> kValues{{"1,2,3,4", "写真", "한글", ""}};

[[noreturn]] void Fail(int line) {
  std::fprintf(stderr, "profile_fuzz.cpp:%d: invariant broken\n", line);
  std::abort();
}
#define CHECK(ok) ((ok) ? void() : Fail(__LINE__))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const ProfileDocument doc = ProfileDocument::Parse(bytes);
  CHECK(doc.ToBytes() == bytes);

  std::array<std::optional<QString>, kNames.size()> before;
  for (size_t i = 0; i < kNames.size(); ++i)
    before[i] = doc.Value(QString::fromUtf8(kNames[i].section), QString::fromUtf8(kNames[i].key));

  // The input's first byte picks what to write where.
  const uint8_t pick = size ? data[0] : 0;
  const size_t target = pick % kNames.size();
  const QString value = QString::fromUtf8(kValues[(pick / kNames.size()) % kValues.size()]);
  ProfileDocument copy = doc;
  if (!copy.SetValue(QString::fromUtf8(kNames[target].section), QString::fromUtf8(kNames[target].key),
                     value)) {
    CHECK(copy.ToBytes() == bytes);
    return 0;
  }
  const ProfileDocument reread = ProfileDocument::Parse(copy.ToBytes());
  CHECK(reread.encoding() == copy.encoding());
  for (size_t i = 0; i < kNames.size(); ++i) {
    const QString section = QString::fromUtf8(kNames[i].section);
    const QString key = QString::fromUtf8(kNames[i].key);
    const bool sameKey =
        section.compare(QString::fromUtf8(kNames[target].section), Qt::CaseInsensitive) == 0 &&
        key.compare(QString::fromUtf8(kNames[target].key), Qt::CaseInsensitive) == 0;
    CHECK(reread.Value(section, key) == (sameKey ? std::optional<QString>(value) : before[i]));
  }
  return 0;
}
