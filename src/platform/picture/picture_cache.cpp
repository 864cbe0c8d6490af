/*
 * Keeps decoded pictures in a list ordered by use, with a running total of their cost in bytes.
 * Find moves a hit to the front, and Insert makes room by dropping entries from the back. Whatever
 * adds or removes an entry must adjust the total by that entry's stored cost, or the budget check
 * goes wrong.
 */
#include "platform/picture/picture_cache.h"

#include "platform/core/files/host_file.h"

namespace platform {

namespace {

// What a picture holds in memory: its pixels, an animation's file, a
// metafile's records.
qint64 CostOf(const Picture& picture) {
  qint64 cost = picture.image().sizeInBytes();
  if (const Picture::Animation* animation = picture.animation()) cost += animation->bytes.size();
  if (const Metafile* metafile = picture.metafile()) cost += metafile->bytes().size();
  return cost;
}

}  // namespace

FileStamp FileStamp::Of(const QString& hostPath) {
  const std::optional<struct stat> st = HostStat(hostPath);
  // A file that cannot be examined gets the default stamp, size -1, which differs from any real
  // file's, so an entry for a file deleted since is dropped by Find.
  if (!st) return {};
  // Whole milliseconds only: 250,999,999 nanoseconds count as 250.
  return {st->st_size, QDateTime::fromMSecsSinceEpoch(qint64{st->st_mtim.tv_sec} * 1000 +
                                                      st->st_mtim.tv_nsec / 1'000'000)};
}

std::list<PictureCache::Entry>::iterator PictureCache::EntryOf(const QString& hostPath, QSize bound) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->hostPath == hostPath && it->bound == bound) return it;
  return entries_.end();
}

std::optional<Picture> PictureCache::Find(const QString& hostPath, QSize bound) {
  const auto it = EntryOf(hostPath, bound);
  if (it == entries_.end()) return std::nullopt;
  if (it->stamp != FileStamp::Of(hostPath)) {  // changed since: of no use
    bytes_ -= it->cost;
    entries_.erase(it);
    return std::nullopt;
  }
  // Relinks the list node at the front; the picture is not copied and iterators stay valid.
  entries_.splice(entries_.begin(), entries_, it);
  return entries_.front().picture;
}

// Looks at neither the file nor its stamp and does not count as a use, so it can be true where
// Find would then drop the entry as changed.
bool PictureCache::Contains(const QString& hostPath, QSize bound) const {
  for (const Entry& e : entries_)
    if (e.hostPath == hostPath && e.bound == bound) return true;
  return false;
}

void PictureCache::Insert(const QString& hostPath, QSize bound, FileStamp stamp, const Picture& picture) {
  // The old entry goes first, even when the new picture then proves too large to keep; so a path
  // and bound occur at most once.
  if (const auto it = EntryOf(hostPath, bound); it != entries_.end()) {
    bytes_ -= it->cost;
    entries_.erase(it);
  }
  const qint64 cost = CostOf(picture);
  // Without this test the loop below would empty the cache for a picture that still could not fit.
  if (cost > budget_) return;
  // With a budget of 192 MB, 150 held and 60 to add, entries go until at most 132 are left.
  while (!entries_.empty() && bytes_ + cost > budget_) {
    bytes_ -= entries_.back().cost;
    entries_.pop_back();
  }
  entries_.push_front({hostPath, bound, std::move(stamp), picture, cost});
  bytes_ += cost;
}

void PictureCache::Clear() {
  entries_.clear();
  bytes_ = 0;
}

}  // namespace platform
