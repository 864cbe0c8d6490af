/*
 * Caches one file head together with the stamp taken before it was read. Read() returns the cached
 * bytes while path and stamp both match; otherwise it reads the file and keeps the result only if
 * the stamp is settled. A zero-delay timer then empties the shared state once control returns to
 * the event loop.
 */
#include "platform/text/text_head_reader.h"

#include <sys/stat.h>
#include <time.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "platform/core/files/host_file.h"
#include "platform/text/text_file.h"

namespace platform {
namespace {

struct Stamp {
  dev_t device;
  ino_t inode;
  off_t size;
  qint64 modified, changed;  // ns
  bool operator==(const Stamp&) const = default;
};

qint64 Nanoseconds(const timespec& t) { return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// Anything but a regular file yields no stamp, so its head is never kept.
std::optional<Stamp> StampOf(const QString& hostPath) {
  const std::optional<struct stat> st = HostStat(hostPath);
  if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
  return Stamp{st->st_dev, st->st_ino, st->st_size, Nanoseconds(st->st_mtim), Nanoseconds(st->st_ctim)};
}

// Local file systems tick every few milliseconds.
constexpr qint64 kSettledNanoseconds = 50'000'000;

// The later of the two times counts; one in the future gives a negative age and is unsettled.
bool Settled(const Stamp& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now) - std::max(stamp.modified, stamp.changed) >= kSettledNanoseconds;
}

}  // namespace

struct TextHeadReader::State {
  QString hostPath;
  Stamp stamp{};
  QByteArray head;
  bool kept = false;
};

TextHeadReader::TextHeadReader() : state_(std::make_shared<State>()) {}
TextHeadReader::~TextHeadReader() = default;

QByteArray TextHeadReader::Read(const QString& hostPath) {
  State& state = *state_;
  const std::optional<Stamp> stamp = StampOf(hostPath);  // before reading: a change while reading reads again
  if (state.kept && stamp && state.hostPath == hostPath && state.stamp == *stamp) return state.head;
  QByteArray head = ReadTextFileHead(hostPath);
  if (!stamp || !Settled(*stamp) || !QCoreApplication::instance()) return head;
  // Only the posted drop clears `kept`, so a set flag means one is still pending; it will clear
  // the replacement too.
  const bool dropPosted = state.kept;
  state = {hostPath, *stamp, head, true};
  if (!dropPosted) {
    // The weak pointer lets the reader be destroyed before the timer fires.
    QTimer::singleShot(0, QCoreApplication::instance(), [weak = std::weak_ptr<State>(state_)] {
      if (const std::shared_ptr<State> kept = weak.lock()) *kept = {};
    });
  }
  return head;
}

}  // namespace platform
