// NUVListValNUVUnicodeString.cpp
#include "NUVListValNUVUnicodeString.h"

#include <algorithm>

// Searches, edits and sorts the vector behind the list, turning 1-based positions into 0-based
// offsets. A position out of range is clamped on insertion but ignored on removal.
int NUVListValNUVUnicodeString::Locate(const NUVUnicodeString& s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == s) return static_cast<int>(i) + 1;
  return 0;
}

void NUVListValNUVUnicodeString::InsertAt(int position, const NUVUnicodeString& s) {
  if (position < 1) position = 1;
  // Size() + 1 means append: with 3 items, position 9 becomes 4 and s goes in at end().
  if (position > Size() + 1) position = Size() + 1;
  items_.insert(items_.begin() + (position - 1), s);
}

void NUVListValNUVUnicodeString::RemovePosition(int position) {
  if (position < 1 || position > Size()) return;
  items_.erase(items_.begin() + (position - 1));
}

void NUVListValNUVUnicodeString::QuickSort(NUVStringCompare compare) {
  if (!compare) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [compare](const NUVUnicodeString& a, const NUVUnicodeString& b) { return compare(a, b) < 0; });
}
