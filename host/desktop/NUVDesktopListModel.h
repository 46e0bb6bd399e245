// NUVDesktopListModel.h
// A table model over a toolkit multi-list for a QTreeView: it holds no cells, only how many rows the
// view has been told of, and reads each cell from the list when the view asks (text, icon,
// editability). The front end hands it the list's changes; rows appended one after another are told
// to the view in one step, so filling a list of many rows costs the view one insertion.
#pragma once
#include "NUVDesktopExport.h"

#include <functional>

#include <QAbstractTableModel>

#include "NUVDlgChange.h"

class NUVDlgMultiList;

class NUVDESKTOP_EXPORT NUVDesktopListModel : public QAbstractTableModel {
public:
  // edit runs the user's in-place edit of a cell (row, column, text) as the front end's user action.
  NUVDesktopListModel(NUVDlgMultiList* list, std::function<void(int, int, const QString&)> edit, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // A change of the list (rows, cells, columns).
  void Follow(const NUVDlgChange& change);
  // Tells the view of the rows appended since it last heard.
  void Flush();
  // The list is going: the model answers no rows from now on.
  void Detach();

private:
  NUVDlgMultiList* list_;
  std::function<void(int, int, const QString&)> edit_;
  int rows_ = 0;      // the rows the view knows
  int appended_ = 0;  // rows appended after those, not told yet
  int columns_ = 0;
  bool flushQueued_ = false;
};
