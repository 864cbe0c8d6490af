#pragma once

#include <sys/stat.h>

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/core/files/host_file.h"

namespace platform {

class PendingFile;

// One copy of a regular file onto a target name, in three steps so that the
// long middle one can run on a worker thread while the window stays alive:
//
//   FileCopy copy(source, target);    // checks both, opens the new file
//   copy.CopyBytes(cancel, copied);   // any one thread; the long part
//   copy.Finish(confirm);             // the old file to the Trash, the copy in its place
//
// The bytes go into a PendingFile beside the target, so a copy cancelled,
// failed, dropped or killed at any point leaves the target as it was and no
// new file behind. The constructor and Finish run on the thread that owns the
// object; CopyBytes runs once, on any thread, while nothing else uses it.
class FileCopy {
 public:
  // How the bytes were copied: shared extents (FICLONE) where the file
  // system has them; else, on a local disk, written past the page cache
  // (O_DIRECT, for the least CPU); on network and FUSE file systems, or
  // where direct writes are refused, in the kernel (copy_file_range); and
  // through a buffer where none of these works.
  enum class Method { kNone, kReflink, kDirect, kKernel, kReadWrite };

  // Refuses, with platform::Error, what CopyFileReplacing refuses: a source
  // that is no regular file (53, 75), a target that is the source (58), a
  // folder (75) or read-only (70); and a new file that cannot be made.
  FileCopy(const QString& source, const QString& target);
  ~FileCopy();
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;

  // The source's size in bytes, as it was opened.
  qint64 size() const { return from_.st_size; }
  // Copies the bytes, then the permissions and times, and syncs. copied
  // follows the bytes done. Returns false as soon as it sees cancel set (the
  // new file is then dropped by the destructor). Throws platform::Error: 61
  // when the disk is full, 75 for an I/O error.
  bool CopyBytes(const std::atomic<bool>& cancel, std::atomic<qint64>& copied);
  Method method() const { return method_; }
  // For tests of each way: CopyBytes copies by method alone (kDirect,
  // kKernel or kReadWrite), with no other tried before or after it, and
  // throws platform::Error where that one cannot copy a file that has bytes.
  void CopyOnlyBy(Method method) { only_ = method; }

  // Moves the file the copy replaces to the Trash and puts the copy in its
  // place. Where no Trash can take it, confirmDeleteWithoutTrash decides:
  // false drops the copy, keeps the target and throws 32755. Throws
  // platform::Error as the Trash or the rename fail; the target then stays.
  void Finish(const std::function<bool()>& confirmDeleteWithoutTrash);

 private:
  FileDescriptor in_;
  struct stat from_ {};
  QString target_;  // as given, for messages
  QString into_;    // the file it names (through a link)
  std::unique_ptr<PendingFile> out_;
  Method method_ = Method::kNone;
  Method only_ = Method::kNone;  // kNone: every way, in the order above
};

}  // namespace platform
