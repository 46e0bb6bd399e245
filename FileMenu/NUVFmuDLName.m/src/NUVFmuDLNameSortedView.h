// NUVFmuDLNameSortedView.h
// The records of a file list and the order the user last asked for: owns a file view and its
// sorted records, sorts by a column's key (the same key again reverses the order) and maps each
// shown row to its record. Emptying the records always forgets the sort, so a row never leads to a
// record that is gone.
#pragma once
#include <memory>
#include <vector>

#include "NUVFmuDLNameToolsFileView.h"

class NUVDlgMultiList;

class NUVFmuDLNameSortedView {
public:
  // A new, empty, registered file view; no sort.
  NUVFmuDLNameSortedView();
  // Frees the sorted records and destroys the view with its records.
  ~NUVFmuDLNameSortedView();
  NUVFmuDLNameSortedView(const NUVFmuDLNameSortedView&) = delete;
  NUVFmuDLNameSortedView& operator=(const NUVFmuDLNameSortedView&) = delete;

  // The view, to add and find records.
  NUVFmuDLNameToolsFileView* Records() const { return view_; }
  // Removes every record and forgets the sort.
  void RemoveAll();
  // Forgets the sort (key -1, no rows); the records stay.
  void ForgetSort();
  // Sorts by key ascending, or, when key is the key of the last sort, shows the same order reversed.
  void SortBy(int key);

  // The key of the last sort, -1 when none; its direction, 1 ascending, -1 descending, 0 none.
  int GetKey() const { return key_; }
  int GetDirection() const { return direction_; }
  // The number of sorted rows; the record shown on a row (0 the first), null outside the rows.
  int GetRowCount() const { return count_; }
  const NUVFmuDLNameToolsFileView* RecordAt(int row) const;

  // What a list's column shows of each record; Blank shows nothing.
  enum Field { Blank, Name, Location, Size, Type, Date };
  // The icon of a record's row, beside its name.
  using IconOf = NUVString (*)(const NUVFmuDLNameToolsFileView* record);
  // Makes list's rows the records in their sorted order, one column for each of fields, the name
  // with iconOf's icon when one is given. A row's texts are written when the row is first read;
  // rows read after the records were sorted again are left empty, the list being replaced then.
  static void ShowRows(const std::shared_ptr<const NUVFmuDLNameSortedView>& records, NUVDlgMultiList& list,
                       std::vector<Field> fields, IconOf iconOf = nullptr);

private:
  NUVFmuDLNameToolsFileView* view_ = nullptr;
  NUVFmuDLNameToolsFileView** sorted_ = nullptr;  // the view's records in key order, ascending
  int count_ = 0;
  int key_ = -1;
  int direction_ = 0;
};
