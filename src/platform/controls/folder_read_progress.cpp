/*
 * Installs a wait handler in the listing cache for this object's lifetime, so that a slow folder
 * read goes on under a progress window.
 */
#include "platform/controls/folder_read_progress.h"

#include <algorithm>
#include <utility>

#include "platform/controls/progress_wait.h"
#include "platform/core/files/host_listing_cache.h"

namespace platform {

FolderReadProgress::FolderReadProgress(HostListingCache& listings, QWidget* owner,
                                       std::function<QString(const QString& hostDir)> shownName,
                                       int inPlaceMs, int showAfterMs)
    : listings_(listings) {
  // The handler takes over after inPlaceMs, so its window waits only for the rest: 500 - 150 = 350
  // ms by default, and never less than 0.
  listings_.SetSlowReadWait(
      [owner, shownName = std::move(shownName), showAfterMs = std::max(0, showAfterMs - inPlaceMs)](
          BackgroundWork& work, const QString& hostDir) {
        const ProgressText text{QStringLiteral("読み込み"), shownName(hostDir), QStringLiteral("%L1 個")};
        WaitWithProgress(work, text, owner, showAfterMs, QStringLiteral("FolderReadProgress"));
      },
      inPlaceMs);
}

FolderReadProgress::~FolderReadProgress() { listings_.SetSlowReadWait({}, 0); }

}  // namespace platform
