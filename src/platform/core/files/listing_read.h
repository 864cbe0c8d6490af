#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/core/base/background_work.h"
#include "platform/core/files/host_directory.h"

namespace platform {

// How the user interface waits for a folder read that has outlasted a moment
// (a folder of a million names, a slow network share): with the window
// answering and a way to cancel. It returns once work has finished or the
// user has cancelled it (work.Cancel()).
using SlowReadWait = std::function<void(BackgroundWork& work, const QString& hostDir)>;

// Reads a host directory as ReadHostListing does, on a thread of its own,
// waiting for it in place (the caller's thread blocked, nothing else
// handled, as with any read) for up to inPlaceMs; a read still going on then
// is handed to wait. Gives none when the user cancelled; throws like
// ReadHostListing. A read that hangs (a share that no longer answers) is left
// to end on its own; its listing is dropped.
std::optional<HostListing> ReadListingWaiting(const QString& hostDir, bool withHidden, int inPlaceMs,
                                              const SlowReadWait& wait);

}  // namespace platform
