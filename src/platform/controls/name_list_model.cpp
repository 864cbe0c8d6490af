/*
 * Supplies a list view with names, either plain or as folders with the open ones first. SetNames
 * and SetFolders replace the whole list inside a model reset; data then answers from the names and
 * the number of open rows, and the delegate turns the indent level it reads there into pixels.
 * Rows can be dragged only while a drag function is set.
 */
#include "platform/controls/name_list_model.h"

#include <utility>

#include "platform/controls/control_pictures.h"

namespace platform {
namespace {

constexpr int kIndentPixels = 8;

// Works on a copy for display: a tab (0x09) is shown as 0x2409, while a drag still gets the name
// as stored.
QString Visible(const QString& name) {
  QString shown = name;
  for (QChar& c : shown) {
    if (c.unicode() < 0x20)
      c = QChar(0x2400 + c.unicode());  // the control pictures block
    else if (c.unicode() == 0x7f)
      c = QChar(0x2421);
  }
  return shown;
}

}  // namespace

void NameListModel::SetNames(QStringList names) {
  beginResetModel();
  names_ = std::move(names);
  // -1 marks a plain list, which has no icons and no indent.
  openRows_ = -1;
  endResetModel();
}

void NameListModel::SetFolders(QStringList names, int openRows) {
  if (open_.isNull()) {
    open_ = OpenFolderIcon();
    closed_ = ClosedFolderIcon();
  }
  beginResetModel();
  names_ = std::move(names);
  openRows_ = openRows;
  endResetModel();
}

int NameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  if (!index.isValid() || row < 0 || row >= names_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Visible(names_[row]);
    case Qt::DecorationRole:
      if (openRows_ < 0) return {};
      return row < openRows_ ? open_ : closed_;
    case kIndentRole:
      // With 5 rows, 2 of them open, the levels are 0, 1, 2, 2, 2: the closed folders are siblings
      // inside the last open one.
      return openRows_ < 0 ? 0 : std::min(row, openRows_);
    default:
      return {};
  }
}

void NameListModel::SetDragData(std::function<QMimeData*(const QString& name)> dragData) {
  dragData_ = std::move(dragData);
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractListModel::flags(index);
  return dragData_ && index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList NameListModel::mimeTypes() const {
  return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData* NameListModel::mimeData(const QModelIndexList& indexes) const {
  // One name is dragged at a time: indexes after the first are ignored.
  if (!dragData_ || indexes.isEmpty() || !indexes.front().isValid()) return nullptr;
  const int row = indexes.front().row();
  return row < names_.size() ? dragData_(names_[row]) : nullptr;
}

int IndentDelegate::Indent(const QModelIndex& index) {
  return index.data(NameListModel::kIndentRole).toInt() * kIndentPixels;
}

void IndentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  QStyleOptionViewItem moved(option);
  moved.rect.adjust(Indent(index), 0, 0, 0);
  QStyledItemDelegate::paint(painter, moved, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Wider by the same shift that paint applies, so an indented name still gets its full width.
  return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
}

}  // namespace platform
