#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <list>
#include <optional>

#include "platform/picture/picture.h"

namespace platform {

// What a cached picture was decoded from: a file changed since is decoded again.
struct FileStamp {
  qint64 size = -1;
  QDateTime modified;
  static FileStamp Of(const QString& hostPath);
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Decoded pictures kept within a memory budget, the least recently used
// dropped first; each under its file's host path and the bound it was decoded
// for, valid while the file keeps its size and modification time. One thread.
class PictureCache {
 public:
  explicit PictureCache(qint64 budgetBytes) : budget_(budgetBytes) {}

  // The picture decoded from the file as it is now, and marks it used.
  std::optional<Picture> Find(const QString& hostPath, QSize bound);
  bool Contains(const QString& hostPath, QSize bound) const;
  // A picture larger than the whole budget is not kept.
  void Insert(const QString& hostPath, QSize bound, FileStamp stamp, const Picture& picture);
  void Clear();

  qint64 bytes() const { return bytes_; }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    QString hostPath;
    QSize bound;
    FileStamp stamp;
    Picture picture;
    qint64 cost;
  };
  std::list<Entry>::iterator find(const QString& hostPath, QSize bound);

  qint64 budget_;
  qint64 bytes_ = 0;
  std::list<Entry> entries_;  // the most recently used first
};

}  // namespace platform
