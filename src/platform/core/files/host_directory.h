#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

namespace platform {

// One entry of a host directory that a DOS path can name.
struct HostEntry {
  QString name;      // as the lists show it (see ReadHostDirectory)
  QString hostName;  // its bytes on disk, as HostPathText gives them
  bool isDirectory;
};

enum class EntryKinds { kDirectories, kFiles, kBoth };

// Reads a host directory the way the lists see it: directories and regular
// files only (symbolic links followed; links that point nowhere or loop are
// left out), no hidden (dot) names, unsorted. Every other name is listed:
// a name that is not valid UTF-8 shows as its CP932 reading where it has one
// (Cp932NameReading) that no other entry of the folder shares and that is not
// the UTF-8 name of another entry; every other name shows as its HostPathText,
// which is the name itself for a plain UTF-8 name.
// A directory that exists but may not be read gives no entries; one that does
// not exist (or is no directory) throws platform::Error 76.
std::vector<HostEntry> ReadHostDirectory(const QString& hostDir, EntryKinds kinds);

// The subdirectories and the files of a host directory from one read; what
// ReadHostDirectory leaves out is left out here too (hidden names only unless
// withHidden; "." and ".." never), and it fails the same way. The
// subdirectories come sorted without regard to case, the files as read: a
// file list sorts those it shows (SortCaseBlind), which under a filter are
// fewer.
struct HostListing {
  QStringList directories;
  QStringList files;  // unsorted
};
HostListing ReadHostListing(const QString& hostDir, bool withHidden = false);

// The same read made on another thread than the one that waits for it: it
// counts the entries it has read in entries, and stops, giving none, once
// stop is set.
struct ListingProgress {
  std::atomic<bool> stop{false};
  std::atomic<qint64> entries{0};
};
std::optional<HostListing> ReadHostListing(const QString& hostDir, bool withHidden,
                                           ListingProgress& progress);

// Sorts names without regard to case; names that differ only in case keep a
// fixed order among themselves.
void SortCaseBlind(QStringList& names);

}  // namespace platform
