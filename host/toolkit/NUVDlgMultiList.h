// NUVDlgMultiList.h
// A table of rows and columns; each cell a text and an icon. Columns have titles, text widths in
// characters, a visibility and an editable flag; rows can be made not editable. The user clicks
// cells (select, with the clicked column), double-clicks (select then activate), edits cells in
// place (select, then cell modify) and clicks column titles (column activate). Style 0x40000 lets
// several rows be selected.
#pragma once
#include "NUVToolkitExport.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgMultiList : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgMultiList);

public:
  static constexpr int Append = 64;    // SetColumnItem: fills a new row column by column
  static constexpr int Replace = 128;  // SetColumnItem: replaces a cell
  static constexpr NUVStyle MultipleSelection = 0x40000;

  NUVDlgMultiList(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgMultiList() override;

  // Mode 64: with row -1, column 0 appends a row and the later columns fill the last row; a row
  // equal to the line count creates that row from any column; an existing row gets the cell.
  // Mode 128: replaces the cell (text and icon) of an existing row. E_INVALIDARG otherwise.
  HRESULT SetColumnItem(int column, const NUVUnicodeString& text, int row, int mode);
  HRESULT SetColumnItem(int column, const NUVUnicodeString& text, const NUVString& icon, int row, int mode);
  // The cell's text (left unchanged, E_INVALIDARG, when there is no such cell).
  HRESULT GetColumnItem(int column, NUVUnicodeString& text, int row) const;
  NUVUnicodeString GetColumnItem(int column, int row) const;
  NUVString GetColumnIconName(int column, int row) const;
  // The texts and icons of the row's cells 0 to columns - 1, as GetColumnItem and
  // GetColumnIconName give them, into texts and icons (resized to columns, their storage reused). A
  // row SetRows made and nobody has read yet is read from its source and stays unwritten: reading a
  // whole long table once (the console's show) keeps no copy of its texts. False for no such row.
  bool ReadRow(int row, int columns, std::vector<NUVUnicodeString>& texts, std::vector<NUVString>& icons) const;
  int GetLineCount() const { return static_cast<int>(rows_.size()); }

  // Writes the text and icon of column for the row a source numbered origin.
  using RowSource = std::function<void(int origin, int column, NUVUnicodeString& text, NUVString& icon)>;
  // Replaces every row by count rows (origins 0 to count - 1) of columns cells each, whose texts and
  // icons source writes the first time the row is read, so that a long table costs only the rows
  // someone looks at. Once written they are rows as SetColumnItem makes them. Notifies as removing
  // every row and appending count rows does. source must stay valid while rows are unwritten.
  void SetRows(int count, int columns, RowSource source);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  // Removes row (the later rows move up with their selection), or every row for -1.
  void ClearLine(int row = -1);

  // Selection. GetSelect gives the selected rows in ascending order (at most count of them) and
  // answers how many it gave; the second form gives their texts in column.
  int GetSelectCount() const;
  int GetSelect(int* rows, int count) const;
  int GetSelect(int column, NUVUnicodeString* texts, int count) const;
  std::vector<int> GetSelectedRows() const;
  int IsSelect(int row) const;
  // Replaces the selection by rows (only the first when several are not allowed).
  void SetSelect(const int* rows, int count, int notify = 0);
  void SetSelect(int row, int notify = 0) { SetSelect(&row, 1, notify); }
  // Replaces the selection by the rows whose cell in column equals one of texts.
  void SetSelect(int column, const NUVUnicodeString* texts, int count, int notify = 0);
  void ClearSelect(int notify = 0);
  // The column of the last click (cell or title); -1 before any.
  int GetSelectedColumn() const { return selectedColumn_; }

  // The column the rows are sorted by and its direction, as the program that sorted them says
  // (front ends show it on the column's title); -1 when it says none.
  void SetSortIndicator(int column, bool ascending);
  int GetSortColumn() const { return sortColumn_; }
  bool IsSortAscending() const { return sortAscending_; }

  // Columns.
  void SetColumnTitles(int count, const NUVUnicodeString* titles);
  void SetColumnTitles(const std::vector<NUVUnicodeString>& titles);
  NUVUnicodeString GetColumnTitle(int column) const;
  void SetColumnTextWidth(int column, int characters);
  int GetColumnTextWidth(int column) const;
  void SetColumnVisibility(int column, int visibility);
  int GetColumnVisibility(int column) const;
  void SetColumnEditable(int column, int editable = 1);
  int IsColumnEditable(int column) const;
  void SetRowEditable(int row, int editable = 1);
  int IsRowEditable(int row) const;
  // The cell the user last edited; answers 0 (row and column -1) when there is none.
  int GetModifiedCell(int& row, int& column) const;

  NUVNotification* GetListSelectNotification() { return &selectNotification_; }
  NUVNotification* GetListActivateNotification() { return &activateNotification_; }
  NUVNotification* GetListCellModifyNotification() { return &cellModifyNotification_; }
  NUVNotification* GetListColumnActivateNotification() { return &columnActivateNotification_; }
  NUVNotification* GetListSingleClickNotification() { return &singleClickNotification_; }

  // User actions (1 done, 0 refused). A click selects the row alone (modifier 0), toggles it
  // (1, Ctrl) or extends the selection from the last clicked row (2, Shift); the last two only when
  // several rows may be selected. Every click sends select with its column, then single click.
  int UserClickCell(int row, int column, int modifier = 0);
  // Selects exactly rows (as a drag or Ctrl-clicks would), one select notification.
  int UserSelectRows(const std::vector<int>& rows, int column);
  int UserDoubleClick(int row, int column);
  // Enter on the selection: activate.
  int UserPressEnter();
  // Edits the cell in place: selects only its row, then the text goes in and cell modify follows.
  // Refused when the column or the row is not editable.
  int UserEditCell(int row, int column, const NUVUnicodeString& text);
  int UserClickColumnTitle(int column);
  // Drags a column border: the width changes, nothing is sent.
  int UserResizeColumn(int column, int characters);

  void Accept(NUVDlgVisitor& visitor) override;

private:
  struct Cell {
    NUVUnicodeString text;
    NUVString icon;
  };
  // 24 bytes: a table of many rows from a source costs little before its rows are read.
  struct Row {
    std::unique_ptr<std::vector<Cell>> cells;  // null until a cell is written; the first `filled`
                                               // are the row's, the others keep their storage
    std::uint32_t filled = 0;
    std::int32_t origin = -1;  // >= 0: a row of SetRows whose cells are not written yet
    bool selected = false;
    bool editable = true;
  };
  struct Column {
    NUVUnicodeString title;
    int width = 0;
    int visibility = Shown;
    bool editable = false;
  };
  Column& ColumnAt(int column);
  bool Multiple() const { return (GetStyle() & MultipleSelection) != 0; }
  int Click(int row, int column, int modifier);  // the state change of a click, no notification
  void AppendRow();
  // The row's cell of column, made part of the row (empty) when the row had none there.
  Cell& CellOf(Row& row, int column);
  // The row, its cells written by the row source first when SetRows left them unwritten.
  Row& Written(int row) const;

  std::vector<Row> rows_;
  // Rows removed by clearing the whole table, kept with the storage of their cells for the rows
  // appended next (a table emptied and filled again allocates nothing new).
  std::vector<Row> spareRows_;
  std::vector<Column> columns_;
  RowSource rowSource_;
  int rowSourceColumns_ = 0;
  int selectedColumn_ = -1;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  int anchorRow_ = -1;
  int modifiedRow_ = -1;
  int modifiedColumn_ = -1;
  NUVNotification selectNotification_{0};
  NUVNotification activateNotification_{0};
  NUVNotification cellModifyNotification_{0};
  NUVNotification columnActivateNotification_{0};
  NUVNotification singleClickNotification_{0};
};
