// NUVFmuSort.h
// The file menu's order of names: alphabetical ignoring letter case, and among names that differ
// only in case, the case-sensitive order, so that only equal texts compare equal.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVListValNUVUnicodeString.h"

// Negative when a comes first, positive when b does, 0 only when a and b are the same text.
// Fits NUVListValNUVUnicodeString::QuickSort.
NUVFILEMENUHOST_EXPORT int SortAlphabetically(const NUVUnicodeString& a, const NUVUnicodeString& b);
