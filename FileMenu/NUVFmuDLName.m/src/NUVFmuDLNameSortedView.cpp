// NUVFmuDLNameSortedView.cpp
#include "NUVFmuDLNameSortedView.h"

#include <utility>

#include "NUVDlgMultiList.h"

// Keeps one ascending array of record pointers per sort and turns a shown row into an index into
// it. SortBy fills the array, RecordAt reads it in the current direction, and ShowRows hands the
// list a callback that fetches cells through RecordAt. Records must be added before SortBy to
// appear.
NUVFmuDLNameSortedView::NUVFmuDLNameSortedView() { NUVFmuDLNameToolsFileView::CreateView(view_); }

NUVFmuDLNameSortedView::~NUVFmuDLNameSortedView() {
  ForgetSort();
  NUVFmuDLNameToolsFileView::DestroyView(view_);
}

void NUVFmuDLNameSortedView::RemoveAll() {
  // Goes first because the view keeps removed records for reuse, and old sorted pointers would
  // then lead to other data.
  ForgetSort();
  NUVFmuDLNameToolsFileView::RemoveAllRecords(view_);
}

void NUVFmuDLNameSortedView::ForgetSort() {
  NUVFmuDLNameToolsFileView::FreeSortedRecords(sorted_);
  sorted_ = nullptr;
  count_ = 0;
  key_ = -1;
  direction_ = 0;
}

void NUVFmuDLNameSortedView::SortBy(int key) {
  if (key == key_ && key_ != -1) {
    // Only the direction flips; records added since the last sort stay out until ForgetSort or
    // another key.
    direction_ = -direction_;
    return;
  }
  // SortRecords leaves its outputs untouched for an empty view, so this reset is what yields zero
  // rows.
  ForgetSort();
  NUVFmuDLNameToolsFileView::SortRecords(view_, key, sorted_, count_);
  key_ = key;
  direction_ = 1;
}

const NUVFmuDLNameToolsFileView* NUVFmuDLNameSortedView::RecordAt(int row) const {
  if (row < 0 || row >= count_ || !sorted_) return nullptr;
  // Descending with 5 rows, row 0 reads index 4, so ties reverse too.
  return sorted_[direction_ == -1 ? count_ - 1 - row : row];
}

void NUVFmuDLNameSortedView::ShowRows(const std::shared_ptr<const NUVFmuDLNameSortedView>& records,
                                      NUVDlgMultiList& list, std::vector<Field> fields, IconOf iconOf) {
  const int direction = records->GetDirection();
  const int columns = static_cast<int>(fields.size());
  // The callback's shared pointer keeps the records alive while the list may still read rows.
  list.SetRows(records->GetRowCount(), columns,
               [records, direction, fields = std::move(fields), iconOf](int row, int column, NUVUnicodeString& text,
                                                                         NUVString& icon) {
                 if (records->GetDirection() != direction) return;  // the list is being replaced
                 const NUVFmuDLNameToolsFileView* record = records->RecordAt(row);
                 if (!record || column < 0 || column >= static_cast<int>(fields.size())) return;
                 switch (fields[static_cast<std::size_t>(column)]) {
                   case Name:
                     text = record->GetName();
                     if (iconOf) icon = iconOf(record);
                     break;
                   case Location: text = record->GetLocation(); break;
                   case Size: text = record->GetSizeText(); break;
                   case Type: text = record->GetType(); break;
                   case Date: text = record->GetDateText(); break;
                   case Blank: break;
                 }
               });
}
