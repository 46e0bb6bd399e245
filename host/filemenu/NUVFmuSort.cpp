// NUVFmuSort.cpp
#include "NUVFmuSort.h"

#include <algorithm>

// Orders two texts by their lowercased units, then by length, then by exact units, so 0 means
// identical.
int SortAlphabetically(const NUVUnicodeString& a, const NUVUnicodeString& b) {
  const std::u16string& x = a.Units();
  const std::u16string& y = b.Units();
  std::size_t common = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < common; ++i) {
    char16_t lx = NUVToLowerUnit(x[i]), ly = NUVToLowerUnit(y[i]);
    if (lx != ly) return lx < ly ? -1 : 1;
  }
  // A text that begins the other comes first: "part" sorts before "Part1".
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  // Equal but for letter case: the case-sensitive order decides.
  if (x == y) return 0;
  return x < y ? -1 : 1;
}
