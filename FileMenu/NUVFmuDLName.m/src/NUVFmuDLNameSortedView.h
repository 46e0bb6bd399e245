// NUVFmuDLNameSortedView.h
// The records of a file list and the order the user last asked for: owns a file view and its
// sorted records, sorts by a column's key (the same key again reverses the order) and maps each
// shown row to its record. Emptying the records always forgets the sort, so a row never leads to a
// record that is gone.
#pragma once
#include "NUVFmuDLNameToolsFileView.h"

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

private:
  NUVFmuDLNameToolsFileView* view_ = nullptr;
  NUVFmuDLNameToolsFileView** sorted_ = nullptr;  // the view's records in key order, ascending
  int count_ = 0;
  int key_ = -1;
  int direction_ = 0;
};
