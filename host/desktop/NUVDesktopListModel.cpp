// NUVDesktopListModel.cpp
#include "NUVDesktopListModel.h"

#include <QTimer>

#include "NUVDesktopIcons.h"
#include "NUVDlgMultiList.h"

namespace {
// Answers a view's questions from the toolkit list at the moment they are asked, and keeps just
// the counts the view believes in. Follow turns list changes into Qt's begin and end
// notifications: rows appended in a run gather in appended_ until Flush reports them, so changes
// that depend on exact positions flush first. Edits leave through edit_ and are not stored here.
// After Detach the list pointer is null and the model is empty.
QString ToQString(const NUVUnicodeString& text) { return QString::fromStdString(text.ConvertToChar()); }
}  // namespace

NUVDesktopListModel::NUVDesktopListModel(NUVDlgMultiList* list, std::function<void(int, int, const QString&)> edit,
                                         QObject* parent)
    : QAbstractTableModel(parent), list_(list), edit_(std::move(edit)) {
  rows_ = list_->GetLineCount();
  columns_ = list_->GetColumnCount();
}

// A valid parent is a cell, and cells have no children; a tree view asks this for its rows.
int NUVDesktopListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int NUVDesktopListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant NUVDesktopListModel::data(const QModelIndex& index, int role) const {
  if (!list_ || !index.isValid()) return QVariant();
  if (role == Qt::DisplayRole || role == Qt::EditRole) return ToQString(list_->GetColumnItem(index.column(), index.row()));
  if (role == Qt::DecorationRole) {
    QIcon icon = NUVDesktopIcon(list_->GetColumnIconName(index.column(), index.row()));
    return icon.isNull() ? QVariant() : QVariant(icon);
  }
  return QVariant();
}

QVariant NUVDesktopListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!list_ || orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  return ToQString(list_->GetColumnTitle(section));
}

Qt::ItemFlags NUVDesktopListModel::flags(const QModelIndex& index) const {
  if (!list_ || !index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (list_->IsColumnEditable(index.column()) && list_->IsRowEditable(index.row())) f |= Qt::ItemIsEditable;
  return f;
}

bool NUVDesktopListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!list_ || role != Qt::EditRole || !index.isValid()) return false;
  edit_(index.row(), index.column(), value.toString());
  return true;
}

void NUVDesktopListModel::Follow(const NUVDlgChange& change) {
  if (!list_) return;
  switch (change.kind) {
    case NUVDlgChange::RowsInserted:
      // With 10 rows known, inserts at 10 and then 11 leave rows_ at 10 and appended_ at 2; Flush
      // then reports rows 10 to 11 in one step.
      if (change.first == rows_ + appended_) {
        appended_ += change.count;
        if (!flushQueued_) {
          flushQueued_ = true;
          // The model is the timer's context, so the call is dropped if the model is deleted
          // first.
          QTimer::singleShot(0, this, [this] { Flush(); });
        }
        return;
      }
      // An insertion elsewhere needs the waiting rows told first, or the view's count would not
      // match the positions given here.
      Flush();
      beginInsertRows(QModelIndex(), change.first, change.first + change.count - 1);
      rows_ += change.count;
      endInsertRows();
      return;
    case NUVDlgChange::RowsRemoved:
      Flush();
      if (change.first + change.count > rows_) return;
      beginRemoveRows(QModelIndex(), change.first, change.first + change.count - 1);
      rows_ -= change.count;
      endRemoveRows();
      return;
    case NUVDlgChange::CellChanged:
      if (change.first >= rows_) return;  // a row the view has not been told of yet
      // A column outside the range stands for the whole row.
      if (change.column < 0 || change.column >= columns_)
        emit dataChanged(index(change.first, 0), index(change.first, columns_ - 1));
      else
        emit dataChanged(index(change.first, change.column), index(change.first, change.column));
      return;
    case NUVDlgChange::Property:
      if (change.property != NUVDlgProperty::Columns) return;
      Flush();
      // A different number of columns resets the view, with both counts read afresh; otherwise
      // just the titles are read again.
      if (list_->GetColumnCount() != columns_) {
        beginResetModel();
        columns_ = list_->GetColumnCount();
        rows_ = list_->GetLineCount();
        endResetModel();
      } else if (columns_ > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
      }
      return;
  }
}

void NUVDesktopListModel::Flush() {
  // Cleared even when nothing waits. If another change flushed early, the queued call finds
  // appended_ at 0 and returns.
  flushQueued_ = false;
  if (appended_ <= 0) return;
  beginInsertRows(QModelIndex(), rows_, rows_ + appended_ - 1);
  rows_ += appended_;
  appended_ = 0;
  endInsertRows();
}

void NUVDesktopListModel::Detach() {
  // The reset makes the view drop its indexes, so it does not ask for cells of a list that is
  // going.
  beginResetModel();
  list_ = nullptr;
  rows_ = appended_ = columns_ = 0;
  endResetModel();
}
