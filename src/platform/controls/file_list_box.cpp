#include "platform/controls/file_list_box.h"

#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/controls/name_list_model.h"
#include "platform/core/drives.h"
#include "platform/core/error.h"
#include "platform/core/file_pattern.h"
#include "platform/core/host_listing_cache.h"
#include "platform/core/host_name.h"

namespace platform {

FileListBox::FileListBox(Drives& drives, QWidget* parent)
    : Control(new QListView(parent)),
      drives_(drives),
      view_(static_cast<QListView*>(widget())),
      model_(new NameListModel(this)),
      userClick_(this, [this] { emit Click(); }),
      userDblClick_(this, [this] { emit DblClick(); }) {
  view_->setModel(model_);
  view_->setUniformItemSizes(true);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { OnUserSelection(current.isValid() ? current.row() : -1); });
  // A click that leaves the selection as it was raises Click at its release;
  // one that changes it has raised Click with the change already.
  view_->viewport()->installEventFilter(this);
  connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() == index_ && index_ == pressedOn_) userClick_.Post();
  });
  connect(view_, &QAbstractItemView::doubleClicked, this, [this] { userDblClick_.Post(); });
  // A file dragged out goes to other programs as its URI and its host path.
  view_->setDragEnabled(true);
  view_->setDragDropMode(QAbstractItemView::DragOnly);
  view_->setDefaultDropAction(Qt::CopyAction);
  model_->SetDragData([this](const QString& name) -> QMimeData* {
    const QString dos = path_.endsWith(QLatin1Char('\\')) ? path_ + name : path_ + QLatin1Char('\\') + name;
    try {
      const QString host = drives_.HostPath(dos);
      auto* data = new QMimeData;
      // The URI carries the name's bytes, UTF-8 or not.
      data->setUrls({QUrl::fromEncoded("file://" + HostPathBytes(host).toPercentEncoding("/"))});
      data->setText(host);
      return data;
    } catch (const Error&) {
      return nullptr;  // the drive has gone: nothing to drag
    }
  });

  path_ = drives_.CurrentDirectory();
  try {
    Load(path_, pattern_);
  } catch (const Error&) {
    // The current directory cannot be read: the list starts empty.
  }
}

void FileListBox::Load(const QString& path, const QString& pattern) {
  // The listing comes sorted; the pattern keeps its order.
  const QStringList files = drives_.Listings().Read(drives_.HostPath(path)).files;
  const FilePattern match(pattern);
  QStringList names;
  if (match.MatchesAll()) {
    names = files;
  } else {
    for (const QString& name : files)
      if (match.Matches(name)) names.append(name);
  }

  index_ = -1;  // first, so that the view's reset is not taken for a user's choice
  userClick_.Cancel();
  model_->SetNames(std::move(names));
  view_->scrollToTop();
  path_ = path;
}

void FileListBox::SetPath(const QString& dosPath) {
  const QString full = drives_.FullPath(dosPath);
  if (full == path_) return;
  Load(full, pattern_);
}

void FileListBox::SetPattern(const QString& patternList) {
  if (patternList == pattern_) return;
  pattern_ = patternList;
  Load(path_, pattern_);
}

void FileListBox::Refresh() { Load(path_, pattern_); }

bool FileListBox::Reread() {
  const QString selected = FileName();
  const int scrolled = view_->verticalScrollBar()->value();
  Load(path_, pattern_);
  const qsizetype found = selected.isEmpty() ? -1 : model_->Names().indexOf(selected);
  if (found >= 0) {
    index_ = static_cast<int>(found);  // first: the view's echo is no user's choice
    view_->setCurrentIndex(model_->index(index_));
  }
  view_->doItemsLayout();  // the scroll range of the new rows, at once
  view_->verticalScrollBar()->setValue(scrolled);
  return selected.isEmpty() || found >= 0;
}

QString FileListBox::FileName() const { return List(index_); }

void FileListBox::SetFileName(const QString& name) {
  if (name.isEmpty()) return Select(-1);
  const QStringList& names = model_->Names();
  qsizetype found = names.indexOf(name);
  if (found < 0)
    found = std::find_if(names.begin(), names.end(),
                         [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; }) -
            names.begin();
  if (found >= names.size()) throw Error(kErrFileNotFound, QStringLiteral("%1 is not listed").arg(name));
  Select(static_cast<int>(found));
}

void FileListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount())
    throw Error(kErrInvalidPropertyValue, QStringLiteral("no entry %1").arg(index));
  Select(index);
}

int FileListBox::ListCount() const { return static_cast<int>(model_->Names().size()); }

QString FileListBox::List(int index) const {
  const QStringList& names = model_->Names();
  return index >= 0 && index < names.size() ? names[index] : QString();
}

void FileListBox::Select(int index) {
  if (index == index_) return;
  index_ = index;
  userClick_.Cancel();
  if (index < 0)
    view_->selectionModel()->clear();
  else
    view_->setCurrentIndex(model_->index(index));
  emit Click();
}

bool FileListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) pressedOn_ = index_;
  return Control::eventFilter(watched, event);
}

void FileListBox::OnUserSelection(int row) {
  if (row == index_) return;  // also the echo of a change made from code
  index_ = row;
  userClick_.Post();
}

}  // namespace platform
