#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace platform {

// Collects names and gives them back sorted without regard to case: by their
// case-folded UTF-8 bytes (whose order is the order of the characters), names
// that fold alike in a fixed order by their own characters.
//
// Made for hundreds of thousands of names: the folded keys go into one
// buffer, not a string each, and the sort moves small records that carry the
// first 16 bytes of their key, so most comparisons never look at the keys.
class CaseBlindSorter {
 public:
  void Reserve(size_t names);
  void Add(QString name);
  QStringList TakeSorted();

 private:
  struct Entry {
    quint64 head[2];         // the key's first 16 bytes, big-endian, zero-padded
    quint32 offset, length;  // of the key in keys_
    quint32 name;            // index into names_
  };
  static bool Less(const Entry& a, const Entry& b, const char* keys, const std::vector<QString>& names);

  std::vector<QString> names_;
  std::vector<Entry> entries_;
  std::string keys_;
};

}  // namespace platform
