#include "platform/core/files/file_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/base/error.h"
#include "platform/core/files/checked_write.h"
#include "platform/core/files/host_name.h"
#include "platform/core/files/pending_file.h"
#include "platform/core/files/trash.h"

namespace platform {
namespace {

// Large enough for the kernel to copy at full speed, small enough that a
// cancel and the progress are seen within milliseconds.
constexpr size_t kKernelChunk = size_t{8} << 20;
// Direct writes need a buffer, offsets and lengths aligned to the disk's
// logical block; a page is a multiple of every such block.
constexpr size_t kDirectAlignment = 4096;

QByteArray Encode(const QString& path) { return HostPathBytes(path); }

[[noreturn]] void Fail(int err, const QString& what, const QString& path) {
  throw Error(ErrorNumberOfErrno(err),
              QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))));
}

std::optional<struct stat> Stat(const QString& path) {
  struct stat st {};
  if (::stat(Encode(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

// The file a target names: the one behind a symbolic link, else the target.
QString ResolvedTarget(const QString& target) {
  const auto link = HostLstat(target);
  if (link && S_ISLNK(link->st_mode))
    return HostStat(target) ? HostCanonicalPath(target) : HostLinkTarget(target);
  return QFileInfo(target).absoluteFilePath();
}

// What a failed first copy_file_range says about the pair of files: the
// kernel cannot copy between them, and a buffer must.
bool KernelCannotCopy(int err) {
  return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF ||
         err == ETXTBSY || err == EPERM;
}

enum class Step { kDone, kCancelled, kFallBack };

// copy_file_range in chunks; returns kFallBack before any byte was copied
// where the kernel cannot do it (or copies nothing from a file that claims
// no size, as /proc files do). Sets err on failure.
Step CopyInKernel(int from, int to, const std::atomic<bool>& cancel, std::atomic<qint64>& copied, int& err) {
  qint64 done = 0;
  for (;;) {
    if (cancel.load(std::memory_order_relaxed)) return Step::kCancelled;
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kKernelChunk, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done == 0 && KernelCannotCopy(errno)) return Step::kFallBack;
      err = errno;
      return Step::kDone;
    }
    if (n == 0) return done == 0 ? Step::kFallBack : Step::kDone;
    done += n;
    copied.store(done, std::memory_order_relaxed);
  }
}

// Where copy_file_range copies on the server (NFS, SMB) or in the file
// system's own way (FUSE, Ceph), it goes first; on a local disk it copies
// page by page through the page cache like a loop does.
bool KernelCopiesBest(int to) {
  struct statfs fs {};
  if (::fstatfs(to, &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFE534D42UL:  // SMB2
    case 0xFF534D42UL:  // CIFS
    case 0x65735546UL:  // FUSE
    case 0x00C36400UL:  // Ceph
      return true;
    default:
      return false;
  }
}

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// Reads up to size bytes, fewer only at the end of the file.
ssize_t ReadFull(int from, char* into, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(from, into + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// The source read through the page cache, the copy written past it
// (O_DIRECT): on a local disk as fast as the kernel's copy, with well under
// half its CPU, and the page cache keeps what the user had in it. The last
// piece, shorter than a block, is written the ordinary way. kFallBack, with
// nothing written, where the file system takes no direct writes.
Step CopyDirect(int from, int to, const std::atomic<bool>& cancel, std::atomic<qint64>& copied, int& err) {
  const int flags = ::fcntl(to, F_GETFL);
  if (flags < 0 || ::fcntl(to, F_SETFL, flags | O_DIRECT) != 0) return Step::kFallBack;
  void* memory = nullptr;
  if (::posix_memalign(&memory, kDirectAlignment, kKernelChunk) != 0) {
    ::fcntl(to, F_SETFL, flags);
    return Step::kFallBack;
  }
  const std::unique_ptr<void, FreeDeleter> owned(memory);
  char* buffer = static_cast<char*>(memory);
  bool direct = true;
  qint64 done = 0;
  Step step = Step::kDone;
  while (step == Step::kDone && !err) {
    if (cancel.load(std::memory_order_relaxed)) {
      step = Step::kCancelled;
      break;
    }
    const ssize_t got = ReadFull(from, buffer, kKernelChunk);
    if (got <= 0) {
      if (got < 0) err = errno;
      break;
    }
    // The next piece is read from the disk while this one is written.
    ::posix_fadvise(from, done + got, static_cast<off_t>(kKernelChunk), POSIX_FADV_WILLNEED);
    for (ssize_t put = 0; put < got;) {
      if (direct && (static_cast<size_t>(put) % kDirectAlignment != 0 ||
                     static_cast<size_t>(got - put) % kDirectAlignment != 0)) {
        direct = false;  // a tail, or after a short write: the rest the ordinary way
        ::fcntl(to, F_SETFL, flags);
      }
      const ssize_t n = ::write(to, buffer + put, static_cast<size_t>(got - put));
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL && direct && done == 0 && put == 0 && ::lseek(from, 0, SEEK_SET) == 0) {
          step = Step::kFallBack;  // the file system refuses direct writes after all
        } else {
          err = errno;
        }
        break;
      }
      put += n;
    }
    if (step == Step::kDone && !err) {
      done += got;
      copied.store(done, std::memory_order_relaxed);
    }
  }
  ::fcntl(to, F_SETFL, flags);
  return step;
}

Step CopyThroughBuffer(int from, int to, const std::atomic<bool>& cancel, std::atomic<qint64>& copied,
                       int& err) {
  std::vector<char> buffer(size_t{1} << 20);
  qint64 done = 0;
  for (;;) {
    if (cancel.load(std::memory_order_relaxed)) return Step::kCancelled;
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return Step::kDone;
    }
    if (got == 0) return Step::kDone;
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::write(to, buffer.data() + put, static_cast<size_t>(got - put));
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        return Step::kDone;
      }
      put += n;
    }
    done += got;
    copied.store(done, std::memory_order_relaxed);
  }
}

}  // namespace

FileCopy::FileCopy(const QString& source, const QString& target)
    : in_(OpenRegularFileForReading(source)), target_(target) {
  // A FIFO or a device named as the source is refused before it can block.
  if (::fstat(in_.get(), &from_) != 0) Fail(errno, QStringLiteral("Cannot copy"), source);
  into_ = ResolvedTarget(target);
  if (const auto old = Stat(into_)) {
    if (old->st_dev == from_.st_dev && old->st_ino == from_.st_ino)
      Fail(EEXIST, QStringLiteral("Cannot copy a file onto itself:"), target);
    if (!S_ISREG(old->st_mode)) Fail(EISDIR, QStringLiteral("Cannot copy to"), target);
    // A file marked read-only stays, as it would where opening it for writing fails.
    if (IsWriteProtected(into_)) Fail(EACCES, QStringLiteral("Cannot copy onto a read-only file:"), target);
  }
  out_ = std::make_unique<PendingFile>(into_);
}

FileCopy::~FileCopy() = default;

bool FileCopy::CopyBytes(const std::atomic<bool>& cancel, std::atomic<qint64>& copied) {
  const int from = in_.get();
  const int to = out_->fd();
  int err = 0;
  Step step = Step::kFallBack;
  const bool every = only_ == Method::kNone;
  const auto tries = [&](Method method) { return step == Step::kFallBack && (every || only_ == method); };
  if (tries(Method::kReflink) && from_.st_size > 0 && ::ioctl(to, FICLONE, from) == 0) {
    method_ = Method::kReflink;
    copied.store(from_.st_size);
    step = Step::kDone;
  }
  if (tries(Method::kDirect) && !(every && KernelCopiesBest(to))) {
    method_ = Method::kDirect;
    step = CopyDirect(from, to, cancel, copied, err);
  }
  if (tries(Method::kKernel)) {
    method_ = Method::kKernel;
    step = CopyInKernel(from, to, cancel, copied, err);
  }
  if (tries(Method::kReadWrite)) {
    method_ = Method::kReadWrite;
    step = CopyThroughBuffer(from, to, cancel, copied, err);
  }
  if (step == Step::kCancelled) return false;
  if (step == Step::kFallBack && from_.st_size > 0)  // only with a way forced
    Fail(EOPNOTSUPP, QStringLiteral("Cannot copy, that way, to"), target_);

  if (!err && ::fchmod(to, from_.st_mode & 07777) != 0) err = errno;
  const std::array<struct timespec, 2> times{from_.st_atim, from_.st_mtim};
  if (!err && ::futimens(to, times.data()) != 0) err = errno;
  if (!err && ::fsync(to) != 0) err = errno;
  if (err) Fail(err, QStringLiteral("Cannot copy to"), target_);
  return !cancel.load();
}

void FileCopy::Finish(const std::function<bool()>& confirmDeleteWithoutTrash) {
  // The file replaced stays in the Trash; from here on the copy takes its place.
  if (HostLstat(into_) && MoveToTrash(into_) == TrashOutcome::kNoTrash && !confirmDeleteWithoutTrash()) {
    out_->Discard();
    throw Error(kErrCancel, QStringLiteral("Kept %1: no trash takes it").arg(into_));
  }
  out_->Commit();
}

}  // namespace platform
