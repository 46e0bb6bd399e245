// NUVFmuDLNameToolsFileViewOrderTest.cpp
// Sorting a view gives, for every key, exactly the order of the record rules (DLNames first, then
// the key's texts in the text class's order, sizes unsigned, times, names breaking ties), ties
// kept in the order the records were added, and Compare answers the same order, whatever the
// texts hold: long shared beginnings, differences past the first units, units above 0x7FFF, a
// unit 0, times before 1970.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "NUVFmuDLNameToolsFileView.h"
#include "NUVTestSupport.h"

namespace {

using View = NUVFmuDLNameToolsFileView;

class FileViewOrder : public NUVWorkspaceTest {};

int TextOrder(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a > b ? 1 : a < b ? -1 : 0; }

template <class T>
int ValueOrder(const T& a, const T& b) { return a > b ? 1 : a < b ? -1 : 0; }

// The record rules, written out from the text and time classes' own orders.
int RuleOrder(const View* a, const View* b, int key) {
  const bool aDLName = a->GetKind() == View::DLNameKind, bDLName = b->GetKind() == View::DLNameKind;
  if (aDLName != bDLName) return aDLName ? -1 : 1;
  if (key == View::SortByName) return TextOrder(a->GetName(), b->GetName());
  if (key == View::SortByLocation) return TextOrder(a->GetLocation(), b->GetLocation());
  if (key == View::SortByDLName) return TextOrder(a->GetDLName(), b->GetDLName());
  if (aDLName) return TextOrder(a->GetName(), b->GetName());
  int order = key == View::SortByType   ? TextOrder(a->GetType(), b->GetType())
              : key == View::SortBySize ? ValueOrder(a->GetSizeInKB(), b->GetSizeInKB())
                                        : ValueOrder(a->GetTime(), b->GetTime());
  return order != 0 ? order : TextOrder(a->GetName(), b->GetName());
}

// Texts built from a few pieces, so that many share their first four or eight units and differ
// just after them, or only in their length.
std::u16string PieceText(std::mt19937& rng) {
  static const std::u16string pieces[] = {u"part", u"part_", u"abcd", u"abcdefgh", u"ab", u"Z",
                                          u"\u00e9t\u00e9", u"\uffff", u"\u8000x", std::u16string(1, u'\0'),
                                          u"1", u"10", u"_"};
  std::uniform_int_distribution<std::size_t> count(0, 4), pick(0, std::size(pieces) - 1);
  std::u16string text;
  for (std::size_t n = count(rng); n > 0; --n) text += pieces[pick(rng)];
  return text;
}

// Every key's sort of the view against the record rules, and Compare against them.
void ExpectEveryKeySortsAsTheRules(View* view) {
  std::vector<const View*> added;
  for (const View* r = view->GetFirstRecord(); r; r = r->GetNextRecord()) added.push_back(r);

  for (int key = 0; key < View::SortKeyCount; ++key) {
    std::vector<const View*> expected = added;
    std::stable_sort(expected.begin(), expected.end(),
                     [key](const View* a, const View* b) { return RuleOrder(a, b, key) < 0; });
    View** sorted = nullptr;
    int count = 0;
    View::SortRecords(view, key, sorted, count);
    ASSERT_EQ(count, static_cast<int>(added.size())) << "key " << key;
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(sorted[i], expected[static_cast<std::size_t>(i)]) << "key " << key << ", position " << i;
      EXPECT_EQ(sorted[i]->GetRank(key), i) << "key " << key;
    }
    View::FreeSortedRecords(sorted);
    for (std::size_t i = 0; i + 1 < expected.size(); i += 97)
      for (std::size_t j = 0; j < expected.size(); j += 89) {
        const int rule = RuleOrder(expected[i], expected[j], key), compared = View::Compare(expected[i], expected[j], key);
        ASSERT_EQ((compared > 0) - (compared < 0), rule) << "key " << key << ", records " << i << " and " << j;
      }
  }
}

TEST_F(FileViewOrder, EveryKeySortsAsTheRecordComparisonOrders) {
  View* view = nullptr;
  ASSERT_EQ(View::CreateView(view), S_OK);
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<std::uint32_t> kb(0, 3);
  std::uniform_int_distribution<std::int64_t> minutes(-3, 3);
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t time = 1773065142 + 60 * minutes(rng) + (i % 7);   // minutes around 2026-03-09
    ASSERT_EQ(View::AddRecord(view, NUVUnicodeString(PieceText(rng)), NUVUnicodeString(PieceText(rng)),
                              NUVUnicodeString(PieceText(rng)), kind(rng), NUVUnicodeString(PieceText(rng)),
                              i % 5 == 0 ? 4000000000u : kb(rng), NUVTime(i % 3 == 0 ? -time : time)),
              S_OK);
  }
  ExpectEveryKeySortsAsTheRules(view);
  View::DestroyView(view);
}

// A large folder's names share long beginnings ("drawing_assembly_part_...") and sizes, with
// numbers of different lengths, names repeated, and DLNames among them.
TEST_F(FileViewOrder, ManyNamesWithLongCommonBeginningsSortAsTheRules) {
  View* view = nullptr;
  ASSERT_EQ(View::CreateView(view), S_OK);
  std::mt19937 rng(5);
  const std::u16string stems[] = {u"drawing_assembly_part_", u"drawing_assembly_part_", u"drawing_assembly_",
                                  u"drawing_", u"d", u"drawing_assembly_part_0000000000000000000000000000000000_"};
  std::uniform_int_distribution<std::size_t> stem(0, std::size(stems) - 1);
  std::uniform_int_distribution<int> number(0, 20000), kind(0, 40), kb(0, 2);
  for (int i = 0; i < 12000; ++i) {
    const std::u16string name = stems[stem(rng)] + NUVUnicodeString().BuildFromNum(number(rng)).Units() + u".txt";
    ASSERT_EQ(View::AddRecord(view, NUVUnicodeString(name), NUVUnicodeString(u"/a/" + name), NUVUnicodeString(u"DL"),
                              kind(rng) == 0 ? View::DLNameKind : View::FileKind, NUVUnicodeString(u"txt"),
                              static_cast<std::uint32_t>(kb(rng)), NUVTime(1773065142 + 60 * (i % 3))),
              S_OK);
  }
  ExpectEveryKeySortsAsTheRules(view);
  View::DestroyView(view);
}

// A list longer than the sort splits in place (more than 16,384 records): names of pieces and of
// long beginnings, repeated, DLNames among them, still sort as the rules for every key.
TEST_F(FileViewOrder, AVeryLongListSortsAsTheRules) {
  View* view = nullptr;
  ASSERT_EQ(View::CreateView(view), S_OK);
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> number(0, 30000), kind(0, 30), kb(0, 5), shape(0, 2);
  for (int i = 0; i < 40000; ++i) {
    std::u16string name = shape(rng) == 0 ? PieceText(rng)
                                          : u"drawing_assembly_part_" + NUVUnicodeString().BuildFromNum(number(rng)).Units();
    if (shape(rng) == 0) name += u".prt";
    ASSERT_EQ(View::AddRecord(view, NUVUnicodeString(name), NUVUnicodeString(PieceText(rng)), NUVUnicodeString(u"DL"),
                              kind(rng) == 0 ? View::DLNameKind : View::FileKind, NUVUnicodeString(PieceText(rng)),
                              static_cast<std::uint32_t>(kb(rng)), NUVTime(1773065142 + 60 * (i % 5))),
              S_OK);
  }
  ExpectEveryKeySortsAsTheRules(view);
  View::DestroyView(view);
}

}  // namespace
