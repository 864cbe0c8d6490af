#pragma once

#include <QString>
#include <QStringList>

#include "platform/controls/control.h"
#include "platform/controls/user_event.h"

class QListView;

namespace platform {

class Drives;
class NameListModel;

// The file list: the files of a directory (Path) that match a pattern list
// (Pattern, default "*.*"; see FilePattern), sorted without regard to case,
// names as stored on disk. Hidden (dot) files, and names that a DOS path
// cannot carry, are not listed (dot files are where Drives' listings show
// hidden names).
//
// Click is raised on every change of the selection, by mouse or keyboard, and
// from code by SetListIndex or SetFileName to a different entry; a user's
// click on the entry already selected raises it too, as the classic list does. Setting Path
// or Pattern, and Refresh, re-read the list and leave nothing selected without
// raising Click. DblClick is raised when the user double-clicks an entry.
// An entry dragged out offers its file as text/uri-list and its host path as
// text.
class FileListBox : public Control {
  Q_OBJECT
 public:
  FileListBox(Drives& drives, QWidget* parent);

  // The directory, "c:\" at a root. Setting it to a directory that cannot be
  // listed throws platform::Error (68, 71, 76) and keeps the list; a directory
  // that may not be read lists no files.
  QString Path() const { return path_; }
  void SetPath(const QString& dosPath);
  QString Pattern() const { return pattern_; }
  void SetPattern(const QString& patternList);

  QString FileName() const;                 // empty when nothing is selected
  void SetFileName(const QString& name);    // "" clears; an unlisted name throws 53
  int ListIndex() const { return index_; }  // -1 when nothing is selected
  void SetListIndex(int index);             // -1 .. ListCount()-1, else throws 380
  int ListCount() const;
  QString List(int index) const;  // empty outside the list
  void Refresh();                 // throws like SetPath when Path cannot be read any more
  // Re-reads the list in place, for a change made on the disk by others: the
  // selected entry stays selected (raising nothing) where it is still listed,
  // and the view keeps its scroll position. False when the selected entry is
  // gone; nothing is selected then. Throws like Refresh.
  bool Reread();

 signals:
  void Click();
  void DblClick();

 private:
  void Load(const QString& path, const QString& pattern);
  void Select(int index);
  void OnUserSelection(int row);
  bool eventFilter(QObject* watched, QEvent* event) override;

  Drives& drives_;
  QListView* view_;
  NameListModel* model_;
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  int index_ = -1;
  int pressedOn_ = -1;  // the entry selected when the mouse button went down
  UserEvent userClick_;
  UserEvent userDblClick_;
};

}  // namespace platform
