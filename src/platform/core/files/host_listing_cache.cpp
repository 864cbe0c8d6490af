#include "platform/core/files/host_listing_cache.h"

#include <sys/stat.h>
#include <time.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/core/files/host_name.h"

namespace platform {
namespace {

// What changes in a directory's status whenever a name in it is added,
// removed or renamed, or the directory is replaced.
struct Stamp {
  dev_t device;
  ino_t inode;
  timespec modified, changed;
  off_t size;
  nlink_t links;

  bool operator==(const Stamp& o) const {
    return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec && size == o.size && links == o.links;
  }
};

bool StampOf(const QString& hostDir, Stamp* stamp) {
  struct stat st {};
  if (stat(HostPathBytes(hostDir).constData(), &st) != 0) return false;
  *stamp = {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, st.st_size, st.st_nlink};
  return true;
}

// A directory changed this recently may change again within the same tick of
// the file system's clock, leaving its times as they were: such a listing is
// not kept. Local file systems tick every few milliseconds.
constexpr qint64 kSettledNanoseconds = 50'000'000;

qint64 Nanoseconds(const timespec& t) { return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

bool Settled(const Stamp& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const qint64 last = std::max(Nanoseconds(stamp.modified), Nanoseconds(stamp.changed));
  return Nanoseconds(now) - last >= kSettledNanoseconds;
}

// A turn reads a handful of directories at most: the one shown, its parent
// and the one left.
constexpr size_t kMaxKept = 4;

}  // namespace

struct HostListingCache::State {
  struct Kept {
    QString hostDir;
    Stamp stamp;
    HostListing listing;
  };
  std::vector<Kept> kept;
  bool dropPosted = false;
  bool showHidden = false;
  SlowReadWait slowReadWait;
  int inPlaceMs = 0;

  // Keeps a listing until the event loop comes round.
  void Keep(const std::shared_ptr<State>& self, Kept k) {
    if (kept.size() >= kMaxKept) kept.erase(kept.begin());
    kept.push_back(std::move(k));
    if (dropPosted) return;
    dropPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [weak = std::weak_ptr<State>(self)] {
      if (const std::shared_ptr<State> state = weak.lock()) {
        state->kept.clear();
        state->dropPosted = false;
      }
    });
  }
};

HostListingCache::HostListingCache() : state_(std::make_shared<State>()) {}
HostListingCache::~HostListingCache() = default;

HostListing HostListingCache::Read(const QString& hostDir) {
  std::vector<State::Kept>& kept = state_->kept;
  const auto it =
      std::find_if(kept.begin(), kept.end(), [&](const State::Kept& k) { return k.hostDir == hostDir; });
  Stamp stamp{};
  const bool stamped = StampOf(hostDir, &stamp);
  if (it != kept.end()) {
    if (stamped && it->stamp == stamp) return it->listing;
    kept.erase(it);
  }
  // Stamped before reading: a change while reading reads again.
  std::optional<HostListing> read =
      state_->slowReadWait
          ? ReadListingWaiting(hostDir, state_->showHidden, state_->inPlaceMs, state_->slowReadWait)
          : ReadHostListing(hostDir, state_->showHidden);
  if (!QCoreApplication::instance()) return read.value_or(HostListing{});
  if (!read) {
    // Cancelled: empty for the other lists of this turn too, which would
    // otherwise start the same read again; read anew after it.
    state_->Keep(state_, {hostDir, stamp, {}});
    return {};
  }
  if (stamped && Settled(stamp)) state_->Keep(state_, {hostDir, stamp, *read});
  return std::move(*read);
}

void HostListingCache::SetSlowReadWait(SlowReadWait wait, int inPlaceMs) {
  state_->slowReadWait = std::move(wait);
  state_->inPlaceMs = inPlaceMs;
}

bool HostListingCache::ShowHidden() const { return state_->showHidden; }

void HostListingCache::SetShowHidden(bool show) {
  if (show == state_->showHidden) return;
  state_->showHidden = show;
  state_->kept.clear();
}

}  // namespace platform
