// NUVDlgMultiList.cpp
#include "NUVDlgMultiList.h"

#include <algorithm>

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Keeps a table in memory as a vector of rows, each owning its cells and its selected flag, beside
// a separate vector of column settings. Rows are filled cell by cell through SetColumnItem, or
// made in bulk by SetRows and written from its source when Written first meets them. Changes to
// the state are reported through Changed, and the user actions that tell the program something
// follow with Notify, so handlers find the new state in place. Those handlers may alter or destroy
// the widget, so actions that go on after a notification check it again first.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgMultiList, NUVDialog)

NUVDlgMultiList::~NUVDlgMultiList() = default;

void NUVDlgMultiList::Accept(NUVDlgVisitor& visitor) { visitor.VisitMultiList(*this); }

// Grows the columns on demand: with 2 columns, asking for column 4 makes 5, the new ones with
// default settings. Callers must refuse a negative column first, as it would pass the test and
// index out of range. The reference lasts only until the columns grow again.
NUVDlgMultiList::Column& NUVDlgMultiList::ColumnAt(int column) {
  if (column >= GetColumnCount()) columns_.resize(static_cast<std::size_t>(column) + 1);
  return columns_[static_cast<std::size_t>(column)];
}

void NUVDlgMultiList::AppendRow() {
  if (spareRows_.empty()) {
    rows_.emplace_back();
    return;
  }
  // A spare row still carries the state it had when the table was cleared, so each field is put
  // back to its default. A leftover origin would make Written fill the new row from the row
  // source. With filled at 0 the old texts no longer count, and CellOf blanks them as it takes the
  // cells back into use.
  rows_.push_back(std::move(spareRows_.back()));
  spareRows_.pop_back();
  Row& r = rows_.back();
  r.filled = 0;
  r.selected = false;
  r.editable = true;
  r.origin = -1;
}

// Needs a row already checked against the line count. After SetRows(1000, 3, source), the first
// read of row 5 calls the source for (5, 0), (5, 1) and (5, 2), and later reads find the cells in
// place. The origin travels with the row: if row 2 is removed before that read, the row is found
// at index 4 and still asks for origin 5.
NUVDlgMultiList::Row& NUVDlgMultiList::Written(int row) const {
  // Writing a row's cells changes what it holds, not what it shows: the list stays the same to
  // every reader.
  auto* self = const_cast<NUVDlgMultiList*>(this);
  Row& r = self->rows_[static_cast<std::size_t>(row)];
  if (r.origin < 0) return r;
  const int origin = r.origin;
  // Cleared before the source runs, so a source that reads this same row gets it as it stands
  // instead of starting the writing again.
  r.origin = -1;
  if (!rowSource_) return r;
  for (int c = 0; c < rowSourceColumns_; ++c) {
    Cell& cell = self->CellOf(r, c);
    rowSource_(origin, c, cell.text, cell.icon);
  }
  return r;
}

void NUVDlgMultiList::SetRows(int count, int columns, RowSource source) {
  // The old rows go before the source is replaced, since their origins number rows of the old
  // source.
  ClearLine(-1);
  spareRows_.clear();  // rows written from a source need no storage kept
  if (columns > 0) {
    const bool newColumns = columns > GetColumnCount();
    ColumnAt(columns - 1);
    if (newColumns) Changed(NUVDlgProperty::Columns);
  }
  rowSource_ = std::move(source);
  rowSourceColumns_ = columns < 0 ? 0 : columns;
  // With no rows to make, the table stays empty but keeps the new columns and source.
  if (count <= 0) return;
  rows_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows_[static_cast<std::size_t>(i)].origin = i;
  Changed(NUVDlgChange::Inserted(0, count));
}

// Makes the row reach as far as column. A row with 1 filled cell asked for column 3 gets cells 1,
// 2 and 3 blanked and filled set to 4. The reference is good until the row's cells grow again.
NUVDlgMultiList::Cell& NUVDlgMultiList::CellOf(Row& r, int column) {
  const auto c = static_cast<std::size_t>(column);
  if (r.filled <= c) {
    // Room for every column at once: a row filled column by column grows only once.
    if (!r.cells) r.cells = std::make_unique<std::vector<Cell>>();
    std::vector<Cell>& cells = *r.cells;
    // Kept storage may already be long enough, so size and filled are separate: the size says what
    // is allocated as cells, filled says what belongs to the row.
    if (cells.size() <= c) {
      cells.reserve(std::max(columns_.size(), c + 1));
      cells.resize(c + 1);
    }
    for (std::size_t i = r.filled; i <= c; ++i) {   // cells kept from a removed row start empty
      cells[i].text.Reset();
      cells[i].icon = NUVString();
    }
    r.filled = static_cast<std::uint32_t>(c + 1);
  }
  return (*r.cells)[c];
}

HRESULT NUVDlgMultiList::SetColumnItem(int column, const NUVUnicodeString& text, int row, int mode) {
  return SetColumnItem(column, text, NUVString(), row, mode);
}

HRESULT NUVDlgMultiList::SetColumnItem(int column, const NUVUnicodeString& text, const NUVString& icon, int row,
                                       int mode) {
  // Every refusal comes before the first change to the table, so a failed call adds neither a row
  // nor a column. With 3 rows, Append on row 3 makes a fourth, while row 4 is refused because it
  // would leave a gap.
  if (column < 0) return E_INVALIDARG;
  int count = GetLineCount();
  if (mode == Append) {
    if (row < 0) {
      // An empty table has no last row to fill, so there any column starts one.
      if (column == 0 || count == 0) AppendRow();
      row = GetLineCount() - 1;
    } else if (row == count) {
      AppendRow();
    } else if (row > count) {
      return E_INVALIDARG;
    }
  } else if (mode == Replace) {
    if (row < 0 || row >= count) return E_INVALIDARG;
  } else {
    return E_INVALIDARG;
  }
  // Read before ColumnAt grows the table, as the answer would be false afterwards.
  const bool newColumn = column >= GetColumnCount();
  ColumnAt(column);
  Cell& cell = CellOf(Written(row), column);
  cell.text = text;   // into the storage the cell has
  cell.icon = icon;
  if (newColumn) Changed(NUVDlgProperty::Columns);
  // The line count from the start of the call tells whether a row was appended on the way, so the
  // change sent is either an insertion or a single cell.
  Changed(GetLineCount() > count ? NUVDlgChange::Inserted(row, 1) : NUVDlgChange::Cell(row, column));
  return S_OK;
}

HRESULT NUVDlgMultiList::GetColumnItem(int column, NUVUnicodeString& text, int row) const {
  if (row < 0 || row >= GetLineCount() || column < 0) return E_INVALIDARG;
  // The row must be written before filled is looked at, because filled is 0 on a row still waiting
  // for its source.
  const Row& r = Written(row);
  if (static_cast<std::size_t>(column) >= r.filled) {
    if (column >= GetColumnCount()) return E_INVALIDARG;
    text.Reset();  // a column of the table that this row has not filled: an empty cell
    return S_OK;
  }
  text = (*r.cells)[static_cast<std::size_t>(column)].text;
  return S_OK;
}

NUVUnicodeString NUVDlgMultiList::GetColumnItem(int column, int row) const {
  NUVUnicodeString text;
  GetColumnItem(column, text, row);
  return text;
}

NUVString NUVDlgMultiList::GetColumnIconName(int column, int row) const {
  if (row < 0 || row >= GetLineCount() || column < 0) return NUVString();
  const Row& r = Written(row);
  if (static_cast<std::size_t>(column) >= r.filled) return NUVString();
  return (*r.cells)[static_cast<std::size_t>(column)].icon;
}

bool NUVDlgMultiList::ReadRow(int row, int columns, std::vector<NUVUnicodeString>& texts,
                              std::vector<NUVString>& icons) const {
  if (row < 0 || row >= GetLineCount() || columns < 0) return false;
  const auto count = static_cast<std::size_t>(columns);
  texts.resize(count);
  icons.resize(count);
  // Taken straight from rows_, not through Written, which would store the cells in the row.
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (r.origin >= 0 && rowSource_) {
    // As Written would write the row, into the caller's cells instead of the row's.
    for (std::size_t c = 0; c < count; ++c) {
      // The caller's storage may still hold the previous row's values, so a source that leaves a
      // cell untouched must find it empty. Columns past those the source covers stay empty too.
      texts[c].Reset();
      icons[c] = NUVString();
      if (static_cast<int>(c) < rowSourceColumns_) rowSource_(r.origin, static_cast<int>(c), texts[c], icons[c]);
    }
    return true;
  }
  for (std::size_t c = 0; c < count; ++c) {
    if (c < r.filled) {
      texts[c] = (*r.cells)[c].text;
      icons[c] = (*r.cells)[c].icon;
    } else {
      texts[c].Reset();
      icons[c] = NUVString();
    }
  }
  return true;
}

void NUVDlgMultiList::ClearLine(int row) {
  const int count = GetLineCount();
  // Whether a removed row was selected: the selection then changes too.
  const bool selectionGoes = row < 0 ? GetSelectCount() > 0 : IsSelect(row) != 0;
  if (row < 0) {
    // With no spares yet, a swap hands over the whole vector at once. Otherwise the rows are moved
    // in behind the spares already kept. A row removed singly is erased and not kept.
    if (spareRows_.empty()) {
      rows_.swap(spareRows_);
    } else {
      for (Row& r : rows_) spareRows_.push_back(std::move(r));
    }
    rows_.clear();
    anchorRow_ = modifiedRow_ = modifiedColumn_ = -1;
  } else if (row < GetLineCount()) {
    rows_.erase(rows_.begin() + row);
    // Stored indexes follow the rows: with the anchor at 5, removing row 2 makes it 4, removing
    // row 5 makes it -1, and removing row 7 leaves it alone.
    if (anchorRow_ == row) anchorRow_ = -1;
    else if (anchorRow_ > row) --anchorRow_;
    if (modifiedRow_ == row) modifiedRow_ = modifiedColumn_ = -1;
    else if (modifiedRow_ > row) --modifiedRow_;
  }
  const int removed = count - GetLineCount();
  // A row past the end removes nothing, and so sends nothing.
  if (removed > 0) Changed(NUVDlgChange::Removed(row < 0 ? 0 : row, removed));
  if (selectionGoes) Changed(NUVDlgProperty::Selection);
}

// --- selection ---

int NUVDlgMultiList::GetSelectCount() const {
  // Counted by a scan at each call; the flag lives in the row, so no separate count has to be kept
  // in step when rows go.
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; }));
}

std::vector<int> NUVDlgMultiList::GetSelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < GetLineCount(); ++i)
    if (rows_[static_cast<std::size_t>(i)].selected) rows.push_back(i);
  return rows;
}

int NUVDlgMultiList::GetSelect(int* rows, int count) const {
  if (!rows || count <= 0) return 0;
  int given = 0;
  for (int row : GetSelectedRows()) {
    if (given == count) break;
    rows[given++] = row;
  }
  return given;
}

int NUVDlgMultiList::GetSelect(int column, NUVUnicodeString* texts, int count) const {
  if (!texts || count <= 0) return 0;
  int given = 0;
  for (int row : GetSelectedRows()) {
    if (given == count) break;
    // A selected row with no such cell still takes a place, with an empty text, so the texts line
    // up with the rows of GetSelectedRows.
    texts[given] = GetColumnItem(column, row);
    ++given;
  }
  return given;
}

int NUVDlgMultiList::IsSelect(int row) const {
  return row >= 0 && row < GetLineCount() && rows_[static_cast<std::size_t>(row)].selected ? 1 : 0;
}

void NUVDlgMultiList::SetSelect(const int* rows, int count, int notify) {
  for (Row& r : rows_) r.selected = false;
  int chosen = 0;
  for (int i = 0; rows && i < count; ++i) {
    int row = rows[i];
    // Rows outside the table are skipped before they count as chosen. In a single-selection table
    // of 10 rows, {-1, 4, 7} selects row 4. A null rows array only clears the selection, and the
    // anchor then stays where it was.
    if (row < 0 || row >= GetLineCount()) continue;
    if (chosen > 0 && !Multiple()) break;
    rows_[static_cast<std::size_t>(row)].selected = true;
    anchorRow_ = row;
    ++chosen;
  }
  Changed(NUVDlgProperty::Selection);
  if (notify) Notify(&selectNotification_);
}

void NUVDlgMultiList::SetSelect(int column, const NUVUnicodeString* texts, int count, int notify) {
  std::vector<int> rows;
  for (int row = 0; row < GetLineCount(); ++row) {
    // Reads the cell of each row, so a table made by SetRows gets all its rows written by this
    // search.
    NUVUnicodeString cell = GetColumnItem(column, row);
    for (int i = 0; texts && i < count; ++i)
      if (cell == texts[i]) {
        rows.push_back(row);
        // One match is enough; going on could add the same row twice when texts repeats a value.
        break;
      }
  }
  SetSelect(rows.data(), static_cast<int>(rows.size()), notify);
}

void NUVDlgMultiList::ClearSelect(int notify) { SetSelect(nullptr, 0, notify); }

// --- columns ---

void NUVDlgMultiList::SetColumnTitles(int count, const NUVUnicodeString* titles) {
  // Columns are added as needed but not taken away: a shorter list leaves the later columns with
  // their old titles.
  for (int i = 0; titles && i < count; ++i) ColumnAt(i).title = titles[i];
  Changed(NUVDlgProperty::Columns);
}

void NUVDlgMultiList::SetColumnTitles(const std::vector<NUVUnicodeString>& titles) {
  SetColumnTitles(static_cast<int>(titles.size()), titles.data());
}

NUVUnicodeString NUVDlgMultiList::GetColumnTitle(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[static_cast<std::size_t>(column)].title
                                                  : NUVUnicodeString();
}

void NUVDlgMultiList::SetColumnTextWidth(int column, int characters) {
  if (column < 0) return;
  ColumnAt(column).width = characters;
  Changed(NUVDlgProperty::Columns);
}

int NUVDlgMultiList::GetColumnTextWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[static_cast<std::size_t>(column)].width : 0;
}

void NUVDlgMultiList::SetColumnVisibility(int column, int visibility) {
  // An unknown visibility value is ignored before ColumnAt, so it does not create a column either.
  if (column < 0 || (visibility != Shown && visibility != Hidden)) return;
  ColumnAt(column).visibility = visibility;
  Changed(NUVDlgProperty::Columns);
}

int NUVDlgMultiList::GetColumnVisibility(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[static_cast<std::size_t>(column)].visibility : Shown;
}

void NUVDlgMultiList::SetColumnEditable(int column, int editable) {
  if (column < 0) return;
  ColumnAt(column).editable = editable != 0;
  Changed(NUVDlgProperty::Columns);
}

int NUVDlgMultiList::IsColumnEditable(int column) const {
  return column >= 0 && column < GetColumnCount() && columns_[static_cast<std::size_t>(column)].editable ? 1 : 0;
}

void NUVDlgMultiList::SetRowEditable(int row, int editable) {
  if (row < 0 || row >= GetLineCount()) return;
  rows_[static_cast<std::size_t>(row)].editable = editable != 0;
  // The flag belongs to no single cell, so the change names the row with column -1.
  Changed(NUVDlgChange::Cell(row, -1));
}

int NUVDlgMultiList::IsRowEditable(int row) const {
  return row >= 0 && row < GetLineCount() && rows_[static_cast<std::size_t>(row)].editable ? 1 : 0;
}

int NUVDlgMultiList::GetModifiedCell(int& row, int& column) const {
  row = modifiedRow_;
  column = modifiedColumn_;
  return modifiedRow_ >= 0 && modifiedColumn_ >= 0 ? 1 : 0;
}

// --- user actions ---

int NUVDlgMultiList::Click(int row, int column, int modifier) {
  if (!IsAvailableToUser() || row < 0 || row >= GetLineCount() || column < 0) return 0;
  // Where one row at most may be selected, Ctrl and Shift clicks act as plain ones.
  if (!Multiple()) modifier = 0;
  if (modifier == 1) {
    rows_[static_cast<std::size_t>(row)].selected = !rows_[static_cast<std::size_t>(row)].selected;
  } else if (modifier == 2 && anchorRow_ >= 0 && anchorRow_ < GetLineCount()) {
    // The range replaces the selection, whichever side of the anchor the click falls. With the
    // anchor at 6, a click on row 3 selects 3 to 6, and a following one on row 9 selects 6 to 9,
    // because a Shift click leaves the anchor in place.
    int from = std::min(anchorRow_, row), to = std::max(anchorRow_, row);
    for (int i = 0; i < GetLineCount(); ++i) rows_[static_cast<std::size_t>(i)].selected = i >= from && i <= to;
  } else {
    for (Row& r : rows_) r.selected = false;
    rows_[static_cast<std::size_t>(row)].selected = true;
  }
  if (modifier != 2) anchorRow_ = row;
  selectedColumn_ = column;
  Changed(NUVDlgProperty::Selection);
  return 1;
}

int NUVDlgMultiList::UserClickCell(int row, int column, int modifier) {
  if (!Click(row, column, modifier)) return 0;
  NUVEventScope event;
  NUVCommandRef self(this);
  Notify(&selectNotification_);
  // A select handler may have destroyed the widget, and its notifications with it.
  if (self.IsAlive()) Notify(&singleClickNotification_);
  return 1;
}

void NUVDlgMultiList::SetSortIndicator(int column, bool ascending) {
  // Only the mark is stored here and no row moves; repeating the same mark sends no change.
  if (column == sortColumn_ && ascending == sortAscending_) return;
  sortColumn_ = column;
  sortAscending_ = ascending;
  Changed(NUVDlgProperty::Columns);
}

int NUVDlgMultiList::UserSelectRows(const std::vector<int>& rows, int column) {
  if (!IsAvailableToUser() || column < 0) return 0;
  // All rows are checked before the first flag is touched, so one bad row refuses the whole
  // selection and leaves the old one. An empty list is accepted and clears the selection.
  for (int row : rows)
    if (row < 0 || row >= GetLineCount()) return 0;
  if (rows.size() > 1 && !Multiple()) return 0;
  NUVEventScope event;
  for (Row& r : rows_) r.selected = false;
  for (int row : rows) rows_[static_cast<std::size_t>(row)].selected = true;
  if (!rows.empty()) anchorRow_ = rows.back();
  selectedColumn_ = column;
  Changed(NUVDlgProperty::Selection);
  Notify(&selectNotification_);
  return 1;
}

int NUVDlgMultiList::UserDoubleClick(int row, int column) {
  if (!Click(row, column, 0)) return 0;
  NUVEventScope event;
  NUVCommandRef self(this);
  Notify(&selectNotification_);
  // A select handler may also have made the list unavailable; the activation is then dropped, but
  // the answer stays 1 because the click itself took place.
  if (self.IsAlive() && IsAvailableToUser()) Notify(&activateNotification_);
  return 1;
}

int NUVDlgMultiList::UserPressEnter() {
  if (!IsAvailableToUser() || GetSelectCount() == 0) return 0;
  NUVEventScope event;
  Notify(&activateNotification_);
  return 1;
}

int NUVDlgMultiList::UserEditCell(int row, int column, const NUVUnicodeString& text) {
  if (!IsAvailableToUser() || !IsColumnEditable(column) || !IsRowEditable(row)) return 0;
  NUVEventScope event;
  NUVCommandRef self(this);
  Click(row, column, 0);
  Notify(&selectNotification_);
  // The select handlers may have changed the table: the edit goes on only where it still can.
  if (!self.IsAlive() || !IsAvailableToUser() || !IsColumnEditable(column) || !IsRowEditable(row)) return 1;
  // Written comes first so that the row's other cells are filled from the source; left unwritten,
  // the row would later be filled over the user's text. The icon is kept.
  CellOf(Written(row), column).text = text;
  // Set before the notification, so that a cell modify handler can ask GetModifiedCell which cell
  // it was.
  modifiedRow_ = row;
  modifiedColumn_ = column;
  Changed(NUVDlgChange::Cell(row, column));
  Notify(&cellModifyNotification_);
  return 1;
}

int NUVDlgMultiList::UserClickColumnTitle(int column) {
  // The range has to be tested here as well, since GetColumnVisibility answers Shown for a column
  // that does not exist.
  if (!IsAvailableToUser() || column < 0 || column >= GetColumnCount() || GetColumnVisibility(column) != Shown)
    return 0;
  NUVEventScope event;
  selectedColumn_ = column;
  // The selected rows stay as they are; what changed is the column GetSelectedColumn answers.
  Changed(NUVDlgProperty::Selection);
  Notify(&columnActivateNotification_);
  return 1;
}

int NUVDlgMultiList::UserResizeColumn(int column, int characters) {
  if (!IsAvailableToUser() || column < 0 || column >= GetColumnCount() || characters < 0) return 0;
  ColumnAt(column).width = characters;
  Changed(NUVDlgProperty::Columns);
  return 1;
}

// --- seeing ---
