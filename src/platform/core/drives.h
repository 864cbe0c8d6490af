#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "platform/core/host_listing_cache.h"

namespace platform {

// The drive letters the logic sees, mapped onto host directories.
//
// The map is the folder dosdevices/ of the Windows directory: one symbolic
// link per drive, named "c:", "d:" ..., pointing at the drive's root. Without
// that folder (or with no drive in it) the map is c: -> /. A drive whose root
// is missing or cannot be read is not ready, like a floppy drive without a
// disk; it stays mapped.
//
// DOS paths are texts like "c:\doc\a.txt"; "\" and "/" both separate names.
// A path without a drive is on the current drive; a path without a leading
// separator (also "c:doc") is relative to that drive's current directory.
// "c:" alone is the root of c:. "." and ".." never leave the drive's root.
// Each name is taken as it is on disk, else the entry the lists show with
// that name, else the one that matches it without regard to case, else as
// given (for names still to be made). Host names are carried as HostPathText
// gives them (host_name.h): a name the lists show as its CP932 reading or
// with escaped bytes names the entry with exactly its bytes on disk.
//
// One current directory is kept per drive, plus a current drive; the process's
// working directory is always the current directory of the current drive.
// Directories are given out as "c:\" at a root and "c:\doc" below it, in the
// spelling the disk has.
//
// Failures throw platform::Error: 68 for a drive that is not mapped, 71 for a
// drive that is not ready, 76 for a directory that does not exist, 75 for one
// that may not be entered. Everything runs on the user-interface thread.
class Drives {
 public:
  // Reads the map of windowsDirectory/dosdevices and takes the current drive
  // and directory from the process's working directory (or, when that lies
  // outside every drive, the root of the first drive). Changes nothing.
  explicit Drives(const QString& windowsDirectory);

  // Re-reads the map. Current directories of drives that stay are kept.
  void Refresh();

  // Drives of this run besides the map, never written to it: a folder named
  // on the command line, mounted media. A letter the map holds, then or
  // later (the user links it), is the map's. An extra drive whose root is
  // empty is mapped but not ready.
  //
  // The first letter from d: that no drive holds and avoid does not name,
  // else the first that no drive holds; empty when every letter is taken.
  QString FreeLetter(const QStringList& avoid = {}) const;
  // False, changing nothing, when the map holds the letter.
  bool SetExtraDrive(const QString& drive, const QString& hostRoot);
  void RemoveExtraDrive(const QString& drive);
  bool IsExtraDrive(const QString& drive) const { return extraRoots_.count(DriveOf(drive)) != 0; }
  // A host folder outside every drive on the first free letter; the drive,
  // or empty when every letter is taken.
  QString AddSessionDrive(const QString& hostRoot);

  QStringList List() const;  // every mapped drive, "c:", "d:" ..., in order
  bool IsMapped(const QString& drive) const;
  bool IsReady(const QString& drive) const;  // mapped, and its root can be read
  QString Root(const QString& drive) const;  // host directory; empty when not mapped

  // "d:" when text begins with a drive letter and a colon, else empty.
  static QString DriveOf(const QString& text);

  QString HostPath(const QString& dosPath) const;
  // The same place as an absolute DOS path in the disk's spelling.
  QString FullPath(const QString& dosPath) const;
  // The DOS path of a host path (on the drive with the longest matching root),
  // its names as the lists show them; empty when it lies outside every drive.
  QString DosPath(const QString& hostPath) const;

  // The host path of a name typed for a new file or folder in dosDir: the
  // entry shown with exactly that name where there is one, else the name's
  // own bytes (its UTF-8, with the escapes of HostPathText honoured); never
  // another entry that matches it without regard to case.
  QString TypedHostPath(const QString& dosDir, const QString& name) const;

  QString CurrentDrive() const;
  void SetCurrentDrive(const QString& drive);
  QString CurrentDirectory(const QString& drive) const;
  QString CurrentDirectory() const { return CurrentDirectory(CurrentDrive()); }
  // Makes an existing directory the current directory of its drive (and the
  // working directory when that drive is current).
  void SetCurrentDirectory(const QString& dosPath);

  // The directory of the running program as a DOS path; when it lies outside
  // every drive, its nearest ancestor that can be named, else the current
  // directory.
  QString ProgramDirectory() const;

  // The name, as the lists show it, of the regular, non-hidden file that the
  // path names (its last name may hold the wildcards of FilePattern; the first
  // match in case-blind order is taken); empty when there is none.
  QString FindNormalFile(const QString& dosPath) const;

  // The listings the drive, directory and file lists read, shared by them.
  HostListingCache& Listings() { return listings_; }

 private:
  struct Names {
    QStringList host;  // below the root, as HostPathText of their bytes
    QStringList dos;   // the same names as the lists show them
  };
  struct Resolved {
    QString drive;
    Names names;
  };
  Resolved Resolve(const QString& dosPath) const;
  QString HostOf(const Resolved& r) const;
  static QString DosOf(const Resolved& r);
  QString NearestDosPath(QString hostPath) const;
  void CheckReady(const QString& drive) const;
  void ReadMap();

  QString mapDir_;
  std::map<QString, QString> roots_;       // "c:" -> host root
  std::map<QString, QString> extraRoots_;  // the drives of this run only
  std::map<QString, Names> currentDirs_;   // "c:" -> names below the root
  QString currentDrive_;
  HostListingCache listings_;
};

}  // namespace platform
