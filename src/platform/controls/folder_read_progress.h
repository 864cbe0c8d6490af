#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

class HostListingCache;

// While it lives, a folder read that outlasts inPlaceMs goes on with the
// window answering, and once it has taken showAfterMs a window "読み込み"
// over owner shows the folder (as shownName gives it), the count of names
// read and "ｷｬﾝｾﾙ". Cancel shows the folder empty, until it is read again.
class FolderReadProgress {
 public:
  static constexpr int kInPlaceMs = 150;  // as long as a read may hold the window
  static constexpr int kShowAfterMs = 500;

  FolderReadProgress(HostListingCache& listings, QWidget* owner,
                     std::function<QString(const QString& hostDir)> shownName, int inPlaceMs = kInPlaceMs,
                     int showAfterMs = kShowAfterMs);
  ~FolderReadProgress();
  FolderReadProgress(const FolderReadProgress&) = delete;
  FolderReadProgress& operator=(const FolderReadProgress&) = delete;

 private:
  HostListingCache& listings_;
};

}  // namespace platform
