#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace platform {

// The rows of a file or directory list: plain names, cheap to reset with
// hundreds of thousands of rows. Control characters in names (a newline in a
// file name) are shown as their visible symbols; the names themselves stay as
// they are.
//
// As a directory list, the first openRows rows are the chain from the root
// (open folders, each indented one step more), the rest the subdirectories
// (closed folders, indented one step below the last open one).
class NameListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kIndentRole = Qt::UserRole;

  using QAbstractListModel::QAbstractListModel;

  void SetNames(QStringList names);
  void SetFolders(QStringList names, int openRows);
  const QStringList& Names() const { return names_; }
  // Lets the rows be dragged to other programs, offering what dragData makes
  // of a row's name.
  void SetDragData(std::function<QMimeData*(const QString& name)> dragData);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 private:
  QStringList names_;
  std::function<QMimeData*(const QString&)> dragData_;
  int openRows_ = -1;  // -1: a file list, no folder icons
  QIcon open_, closed_;
};

// Draws a row moved right by its indent steps.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  static int Indent(const QModelIndex& index);
};

}  // namespace platform
