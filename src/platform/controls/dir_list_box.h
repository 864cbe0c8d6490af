#pragma once

#include <QString>
#include <QStringList>

#include "platform/controls/control.h"
#include "platform/controls/user_event.h"

class QListView;

namespace platform {

class Drives;
class NameListModel;

// The directory list: the chain of folders from the drive's root down to Path
// as open folders, then Path's subdirectories as closed folders (sorted
// without regard to case; hidden dot folders and names a DOS path cannot
// carry left out, unless Drives' listings show hidden names). The user opens an entry by double click or
// Enter.
//
// Whenever Path changes, by the user or from code, it becomes the current
// directory of its drive (through Drives), and Change is raised.
class DirListBox : public Control {
  Q_OBJECT
 public:
  DirListBox(Drives& drives, QWidget* parent);

  // "c:\" at a root, else "c:\doc", spelled as on disk.
  QString Path() const { return path_; }
  // A drive value ("d:", or a drive list's "d: [label]") goes to that drive's
  // current directory. A directory that cannot be shown throws
  // platform::Error (68, 71, 75, 76) and leaves the list as it was, also when
  // it is the one shown; one that may not be read shows its chain without
  // subdirectories.
  void SetPath(const QString& path);
  // Re-reads the subdirectories, keeping the scroll position; throws like
  // SetPath when Path is gone.
  void Refresh();

 signals:
  void Change();

 private:
  struct Listing {
    QStringList chain;    // "c:\", then each name down to Path
    QStringList subdirs;  // sorted
  };
  Listing Read(const QString& path) const;
  void Show(Listing listing);
  QString EntryPath(int row) const;
  void Open(const QString& path);

  Drives& drives_;
  QListView* view_;
  NameListModel* model_;
  QString path_;
  int chainRows_ = 0;
  QString pendingPath_;  // the entry the user opened
  UserEvent userChange_;
};

}  // namespace platform
