#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A new file being written in the folder of the file it is to replace, that
// takes that file's place only when Commit is called, and leaves nothing
// behind otherwise: not when it is dropped, not when the process is killed.
//
// Where the file system allows it the file has no name while it is written
// (O_TMPFILE): a killed process leaves nothing. Commit links it under a fresh
// hidden name of TemporaryFilePrefix's pattern and renames that over the
// target at once; only a kill between those two calls leaves a named
// temporary file. Elsewhere (vfat, FUSE, network file systems) it is written
// under such a name from the start. Either way the writer holds an flock on
// the file for as long as it lives, and every PendingFile made in a folder
// first sweeps from it the files of that pattern that no living writer holds
// and that have not changed for a while (SweepStaleTemporaryFiles).
//
// Not copyable; the descriptor may be written from any thread, the object
// itself is used on one.
class PendingFile {
 public:
  // Opens the new file beside target (a file name in an existing folder).
  // Throws platform::Error as the file's creation fails (70, 61, 75).
  explicit PendingFile(const QString& target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int fd() const { return fd_; }
  // True while the file has no name in the folder.
  bool unnamed() const { return name_.isEmpty(); }

  // Puts the file, complete (the caller has synced it), in target's place,
  // replacing what was there. Throws platform::Error; the file is then
  // dropped and the target stays as it was.
  void Commit();
  // Drops the file now; nothing of it stays. Done by the destructor too.
  void Discard();

 private:
  QString target_;
  QByteArray folder_;
  int dirFd_ = -1;
  int fd_ = -1;
  QByteArray name_;  // in folder_, while the file has one
};

// Removes from a host folder the temporary files a killed write left there:
// regular files of this user with a name of TemporaryFilePrefix's pattern
// (".NAME.quorvin-" and six letters or digits) that no writer holds locked
// and that have not changed for two seconds. Any other file is left alone.
void SweepStaleTemporaryFiles(const QString& folder);

}  // namespace platform
