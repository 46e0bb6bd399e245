// The file menu's order of names: alphabetical ignoring case, a total order.
#include <gtest/gtest.h>

#include "NUVFmuSort.h"
#include "NUVListValNUVUnicodeString.h"

namespace {
// Only the sign of a comparison has a meaning, so any positive result becomes 1 and any negative
// one -1 before it is compared.
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(SortAlphabetically, IgnoresCaseAndBreaksTiesByTheCaseSensitiveOrder) {
  struct Case { const char* a; const char* b; int expected; };
  // Case counts only when the names are otherwise equal: "Ab" comes before "abc" because it is the
  // shorter, not because of its 'A'. In the last row the first letters already settle the tie.
  const Case cases[] = {
      {"apple", "Banana", -1},  // case ignored: a before b, although 'B' < 'a' by code
      {"Banana", "apple", 1},
      {"abc", "ABC", 1},        // equal ignoring case: 'A' < 'a' decides
      {"ABC", "abc", -1},
      {"ab", "abc", -1},        // a prefix comes first
      {"Ab", "abc", -1},
      {"same", "same", 0},
      {"", "a", -1},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", -1},  // "Été" / "éTé": beyond ASCII too
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sign(SortAlphabetically(c.a, c.b)), c.expected) << c.a << " / " << c.b;
}

TEST(SortAlphabetically, IsATotalOrder) {
  // Case variants, names that begin other names, and the empty name; the loops try all 11 * 11
  // pairs, and a third name for each pair in order.
  const NUVUnicodeString names[] = {"Proj", "proj", "PROJ", "alpha", "Alpha", "beta", "b", "B", "", "proj2", "Zed"};
  for (const auto& a : names) {
    for (const auto& b : names) {
      int ab = Sign(SortAlphabetically(a, b)), ba = Sign(SortAlphabetically(b, a));
      // Swapping the arguments must turn the sign round, or the result of a sort would depend on
      // which name is passed first.
      EXPECT_EQ(ab, -ba) << a.ConvertToChar() << " / " << b.ConvertToChar();
      // Zero is kept for identical names, so "Proj" and "proj" have a fixed order.
      EXPECT_EQ(ab == 0, a == b) << a.ConvertToChar() << " / " << b.ConvertToChar();
      for (const auto& c : names) {
        if (ab < 0 && SortAlphabetically(b, c) < 0) {
          EXPECT_LT(SortAlphabetically(a, c), 0) << a.ConvertToChar() << " < " << b.ConvertToChar() << " < "
                                                 << c.ConvertToChar();
        }
      }
    }
  }
}

TEST(SortAlphabetically, SortsAListAsTheFileDialogShowsIt) {
  NUVListValNUVUnicodeString list;
  for (const char* n : {"proj", "Beta", "PROJ", "alpha", "Proj", "beta2"}) list.Append(n);
  // Different names never tie, so the result does not depend on the order of the input, even if
  // the sort is not stable.
  list.QuickSort(SortAlphabetically);
  std::vector<std::string> sorted;
  for (const auto& s : list) sorted.push_back(s.ConvertToChar());
  EXPECT_EQ(sorted, (std::vector<std::string>{"alpha", "Beta", "beta2", "PROJ", "Proj", "proj"}));
}
