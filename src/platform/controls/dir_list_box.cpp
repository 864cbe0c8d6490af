/*
 * Shows the folders of the current path followed by its subdirectories, and opens the one the user
 * activates. An activated row becomes pendingPath_, and userChange_ later hands that to Open,
 * which calls SetPath. SetPath reads the new directory before it changes anything, and raises
 * Change last. The first chainRows_ rows are the path itself; EntryPath relies on that split to
 * turn a row back into a path.
 */
#include "platform/controls/dir_list_box.h"

#include <QFileInfo>
#include <QListView>
#include <QScrollBar>
#include <utility>

#include "platform/controls/name_list_model.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/host_file.h"

namespace platform {
namespace {

const QChar kBackslash(QLatin1Char('\\'));

// "c:\" + names, the way Path spells a directory.
QString Join(const QString& drive, const QStringList& names) {
  return drive + kBackslash + names.join(kBackslash);
}

}  // namespace

DirListBox::DirListBox(Drives& drives, QWidget* parent)
    : Control(new QListView(parent)),
      drives_(drives),
      view_(static_cast<QListView*>(widget())),
      model_(new NameListModel(this)),
      userChange_(this, [this] { Open(pendingPath_); }) {
  view_->setModel(model_);
  view_->setItemDelegate(new IndentDelegate(view_));
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    // Turned into a path now, since the rows may differ by the time the posted change runs.
    pendingPath_ = EntryPath(index.row());
    userChange_.Post();
  });

  path_ = drives_.CurrentDirectory();
  try {
    Show(Read(path_));
  } catch (const Error&) {
    // The current directory cannot be read: the list starts empty.
  }
}

DirListBox::Listing DirListBox::Read(const QString& path) const {
  Listing listing;
  // "c:\a\b" gives the rows "c:\", "a" and "b"; the root gives "c:\" alone, as empty parts are
  // skipped.
  listing.chain.append(path.left(3));
  listing.chain.append(path.mid(3).split(kBackslash, Qt::SkipEmptyParts));
  listing.subdirs = drives_.Listings().Read(drives_.HostPath(path)).directories;
  return listing;
}

void DirListBox::Show(Listing listing) {
  chainRows_ = static_cast<int>(listing.chain.size());
  model_->SetFolders(listing.chain + listing.subdirs, chainRows_);
  view_->setCurrentIndex(model_->index(chainRows_ - 1));
}

// With "c:\a\b" shown, row 0 gives "c:\", row 1 "c:\a", and row 3, a subdirectory x, "c:\a\b\x". A
// row outside the list gives the present path.
QString DirListBox::EntryPath(int row) const {
  const QStringList& names = model_->Names();
  if (row < 0 || row >= names.size()) return path_;
  if (row < chainRows_) return Join(path_.left(2), names.mid(1, row));
  return Join(path_.left(2), names.mid(1, chainRows_ - 1) << names[row]);
}

void DirListBox::SetPath(const QString& path) {
  const QString drive = Drives::DriveOf(path);
  // "c:" alone, or followed by a space and more text, means that drive's current directory.
  const bool driveValue = !drive.isEmpty() && (path.size() == 2 || path[2] == QLatin1Char(' '));
  const QString target = drives_.FullPath(driveValue ? drives_.CurrentDirectory(drive) : path);
  if (target == path_) {
    if (const auto st = HostStat(drives_.HostPath(target)); !st || !S_ISDIR(st->st_mode))
      throw Error(kErrPathNotFound, QStringLiteral("%1 is gone").arg(target));
    return;
  }
  // Throws for an unreadable directory while list, path and current directory are still the old
  // ones.
  Listing listing = Read(target);
  drives_.SetCurrentDirectory(target);
  Show(std::move(listing));
  path_ = target;
  // A user's choice still waiting would otherwise replace the path just set.
  userChange_.Cancel();
  emit Change();
}

void DirListBox::Refresh() {
  Listing listing = Read(path_);
  const int scrolled = view_->verticalScrollBar()->value();
  Show(std::move(listing));
  // Lays the rows out now, so the scroll bar has its new range before the old position is
  // restored.
  view_->doItemsLayout();
  view_->verticalScrollBar()->setValue(scrolled);
}

void DirListBox::Open(const QString& path) {
  try {
    SetPath(path);
  } catch (const Error&) {
    try {
      Refresh();  // show what became of the directory
    } catch (const Error&) {
      // Nothing can be read any more; the list keeps what it showed.
    }
  }
}

}  // namespace platform
