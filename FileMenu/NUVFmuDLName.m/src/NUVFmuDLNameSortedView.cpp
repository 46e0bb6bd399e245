// NUVFmuDLNameSortedView.cpp
#include "NUVFmuDLNameSortedView.h"

// Keeps a file view and an array of its records in ascending order; a repeated key only flips the
// sign that RecordAt reads, and the array is freed before the records it points to go.
NUVFmuDLNameSortedView::NUVFmuDLNameSortedView() { NUVFmuDLNameToolsFileView::CreateView(view_); }

NUVFmuDLNameSortedView::~NUVFmuDLNameSortedView() {
  ForgetSort();
  NUVFmuDLNameToolsFileView::DestroyView(view_);
}

void NUVFmuDLNameSortedView::RemoveAll() {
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
    direction_ = -direction_;
    return;
  }
  ForgetSort();
  NUVFmuDLNameToolsFileView::SortRecords(view_, key, sorted_, count_);
  key_ = key;
  direction_ = 1;
}

const NUVFmuDLNameToolsFileView* NUVFmuDLNameSortedView::RecordAt(int row) const {
  if (row < 0 || row >= count_ || !sorted_) return nullptr;
  // Descending with five rows, row 0 is sorted_[4] and row 4 is sorted_[0].
  return sorted_[direction_ == -1 ? count_ - 1 - row : row];
}
