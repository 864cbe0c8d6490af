#pragma once

#include <QString>
#include <memory>

#include "platform/core/files/host_directory.h"
#include "platform/core/files/listing_read.h"

namespace platform {

// Listings of host directories, each read from the disk once for all the
// lists that show it within one turn of the event loop: a user's choice of a
// drive moves the directory list, which moves the file list, which then
// re-reads both, and all of them share one read. The listings are dropped
// when the event loop runs next, and a listing is read again at once when its
// directory has changed since (its identity, change times, size or link
// count differ), as after a file command of the program itself. A directory
// changed within the last few milliseconds is read each time, since a change
// within the same tick of the file system's clock would not show in its times.
//
// A read that takes longer than a moment goes on with the window answering,
// once the user interface has said how (SetSlowReadWait); one the user
// cancels gives an empty listing for the rest of the turn.
//
// Without a running application object nothing is kept. User-interface
// thread only.
class HostListingCache {
 public:
  HostListingCache();
  ~HostListingCache();
  HostListingCache(const HostListingCache&) = delete;
  HostListingCache& operator=(const HostListingCache&) = delete;

  // Throws like ReadHostListing. Copies share their names.
  HostListing Read(const QString& hostDir);
  // Until it is set, every read is made in place, however long it takes.
  void SetSlowReadWait(SlowReadWait wait, int inPlaceMs);
  // Whether hidden (dot) names are listed; off at first. A change drops what
  // is kept.
  bool ShowHidden() const;
  void SetShowHidden(bool show);

 private:
  struct State;
  std::shared_ptr<State> state_;  // shared with the posted drop
};

}  // namespace platform
