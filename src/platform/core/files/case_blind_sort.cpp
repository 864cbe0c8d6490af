/*
 * Appends each added name's case-folded bytes to one shared buffer and later sorts small records
 * that point into it. Add stores an offset and an index rather than pointers, because the buffer
 * and the name list may move as they grow. TakeSorted compares the records, moves the names out in
 * that order and empties all three containers, so the sorter can be filled again.
 */
#include "platform/core/files/case_blind_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Puts the first byte highest, so comparing two heads as numbers orders them as memcmp would: "ab"
// gives 0x6162000000000000. Without the cast to unsigned char, a byte from 0x80 up could be
// sign-extended over the bytes before it.
quint64 BigEndianHead(const char* bytes, size_t length) {
  quint64 head = 0;
  for (size_t i = 0; i < 8; ++i) head = head << 8 | (i < length ? static_cast<unsigned char>(bytes[i]) : 0u);
  return head;
}

}  // namespace

void CaseBlindSorter::Reserve(size_t names) {
  names_.reserve(names);
  entries_.reserve(names);
  keys_.reserve(names * 16);
}

void CaseBlindSorter::Add(QString name) {
  const size_t offset = keys_.size();
  // ASCII names, nearly all, fold without a table and without a string.
  const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
  if (ascii) {
    for (const QChar c : name) {
      const char b = static_cast<char>(c.unicode());
      keys_ += b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b;
    }
  } else {
    keys_ += name.toCaseFolded().toStdString();
  }
  const size_t length = keys_.size() - offset;
  const char* key = keys_.data() + offset;
  Entry e{{BigEndianHead(key, length), length > 8 ? BigEndianHead(key + 8, length - 8) : 0},
          static_cast<quint32>(offset),
          static_cast<quint32>(length),
          static_cast<quint32>(names_.size())};
  entries_.push_back(e);
  names_.push_back(std::move(name));
}

// Zero padding sorts a key before every longer key it begins: names hold no
// zero bytes.
bool CaseBlindSorter::Less(const Entry& a, const Entry& b, const char* keys,
                           const std::vector<QString>& names) {
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
  // With equal heads, keys of 16 bytes or fewer are equal. A key of 16 bytes against one of 20
  // skips memcmp, and the shorter goes first.
  if (a.length > 16 || b.length > 16) {
    const quint32 shorter = std::min(a.length, b.length);
    if (shorter > 16) {
      const int c = std::memcmp(keys + a.offset + 16, keys + b.offset + 16, shorter - 16);
      if (c != 0) return c < 0;
    }
    if (a.length != b.length) return a.length < b.length;
  }
  // Reached by names that fold alike, such as "A" and "a". std::sort is not stable, so without
  // this their order would be arbitrary.
  return names[a.name] < names[b.name];
}

QStringList CaseBlindSorter::TakeSorted() {
  const char* keys = keys_.data();
  std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
    // The heads decide nearly always; the rest of Less only on a tie.
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    return Less(a, b, keys, names_);
  });
  QStringList sorted;
  sorted.reserve(static_cast<qsizetype>(entries_.size()));
  // Names move out only after the sort, since Less reads them on ties. Each entry holds its own
  // index, so none is moved twice.
  for (const Entry& e : entries_) sorted.append(std::move(names_[e.name]));
  names_.clear();
  entries_.clear();
  keys_.clear();
  return sorted;
}

}  // namespace platform
