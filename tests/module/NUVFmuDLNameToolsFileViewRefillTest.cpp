// NUVFmuDLNameToolsFileViewRefillTest.cpp
// A view emptied and filled again shows only the new records, each with its own values and texts:
// nothing of the records removed before (texts, sizes, dates, ranks) shows through, whatever
// kinds, sizes and times the old and new records had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "NUVFmuDLNameToolsFileView.h"
#include "NUVTestSupport.h"

namespace {

using View = NUVFmuDLNameToolsFileView;

// 2026-03-09 14:05:42 UTC.
constexpr std::int64_t kSample = 1773065142;

// The fixture adds nothing of its own. The test makes its view in the body, after the base SetUp
// has put the workspace in place.
class FileViewRefill : public NUVWorkspaceTest {};

// The first seven fields follow the argument order of AddRecord and the last three are the
// expected results. The tables below fill them by position, so a field moved here shifts every
// row.
struct Row {
  const char* name;
  const char* location;
  const char* dlname;
  int kind;
  const char* type;
  std::uint32_t kb;
  std::int64_t time;
  // What the record shows.
  const char* sizeText;
  const char* dateText;
  // The time cut to its whole minute: kSample is 14:05:42, so kSample - 42 is stored. A time the
  // calendar cannot hold stays as given.
  std::int64_t storedTime;
};

// A failed ASSERT leaves only this helper, not the calling test; the count check in ExpectShows
// then reports the short fill.
void Fill(View* view, const Row* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Row& r = rows[i];
    ASSERT_EQ(View::AddRecord(view, r.name, r.location, r.dlname, r.kind, r.type, r.kb, NUVTime(r.time)), S_OK);
  }
}

// Compares by position along the chain, so rows must be in the order they were added. Call it
// before any sort of the new records, because it expects them to have no rank.
void ExpectShows(View* view, const Row* rows, std::size_t count, const std::string& when) {
  ASSERT_EQ(view->GetRecordCount(), static_cast<int>(count)) << when;
  std::size_t i = 0;
  for (const View* r = view->GetFirstRecord(); r; r = r->GetNextRecord(), ++i) {
    // Stops before rows[i] reads past the table if the chain is longer than the record count says.
    ASSERT_LT(i, count) << when;
    const Row& want = rows[i];
    const std::string what = when + ", record " + want.name;
    EXPECT_EQ(r->GetName().ConvertToChar(), want.name) << what;
    EXPECT_EQ(r->GetLocation().ConvertToChar(), want.location) << what;
    EXPECT_EQ(r->GetDLName().ConvertToChar(), want.dlname) << what;
    EXPECT_EQ(r->GetKind(), want.kind) << what;
    EXPECT_EQ(r->GetType().ConvertToChar(), want.type) << what;
    EXPECT_EQ(r->GetSizeInKB(), want.kb) << what;
    EXPECT_EQ(r->GetSizeText().ConvertToChar(), want.sizeText) << what;
    EXPECT_EQ(r->GetDateText().ConvertToChar(), want.dateText) << what;
    EXPECT_EQ(r->GetTime().GetTime(), want.storedTime) << what;
    // Sorting gives ranks from 0 up, so -1 means not sorted since it was added.
    for (int key = 0; key < View::SortKeyCount; ++key) EXPECT_EQ(r->GetRank(key), -1) << what << ", key " << key;
  }
  // Catches a chain that ends before the count it reports.
  EXPECT_EQ(i, count) << when;
}

TEST_F(FileViewRefill, NothingOfTheRemovedRecordsShowsThrough) {
  ::setenv("TZ", "UTC0", 1);
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const Row first[] = {
      {"a very long file name of many units.txt", "PROJ/SUB/a very long file name of many units.txt", "SUB",
       View::FileKind, "txt", 123456, kSample, "123456 Kb", "03/09/26 :: 14:05", kSample - 42},
      {"PROJECT_WITH_A_LONG_NAME", "ROOT", "ROOT", View::DLNameKind, "DLName", 0, kSample + 86400, "",
       "03/10/26 :: 14:05", kSample + 86400 - 42},
      {"b.doc", "PROJ/b.doc", "PROJ", View::FileKind, "doc", 2, kSample, "2 Kb", "03/09/26 :: 14:05", kSample - 42},
  };
  // The same places in the chain now hold other kinds, shorter texts, a time without a date.
  const Row second[] = {
      {"SUBDL", "PROJ", "PROJ", View::DLNameKind, "DLName", 0, kSample + 30, "", "03/09/26 :: 14:06", kSample + 18},
      {"c", "P/c", "P", View::FileKind, "", 0, huge, "1 Kb", "", huge},
  };
  // Four rows, more than either earlier fill, so the chain must also grow past its former lengths.
  // A size of 0 shows as 1 Kb for an entry.
  const Row third[] = {
      {"x", "", "", View::EntryKind, "", 0, 0, "1 Kb", "01/01/70 :: 00:00", 0},
      {"y.txt", "L/y.txt", "L", View::FileKind, "txt", 7, kSample, "7 Kb", "03/09/26 :: 14:05", kSample - 42},
      {"z.txt", "L/z.txt", "L", View::FileKind, "txt", 9, kSample, "9 Kb", "03/09/26 :: 14:05", kSample - 42},
      {"w.txt", "L/w.txt", "L", View::FileKind, "txt", 4, kSample, "4 Kb", "03/09/26 :: 14:05", kSample - 42},
  };
  // One view serves all three fills; a fresh view each time would have no removed records to show
  // through.
  View* view = nullptr;
  ASSERT_EQ(View::CreateView(view), S_OK);
  Fill(view, first, std::size(first));
  View** sorted = nullptr;
  int count = 0;
  // Ranks the first records under every key, so that the later check for -1 has old ranks to
  // detect.
  for (int key = 0; key < View::SortKeyCount; ++key) {
    View::SortRecords(view, key, sorted, count);
    View::FreeSortedRecords(sorted);
  }
  View::RemoveAllRecords(view);
  EXPECT_EQ(view->GetRecordCount(), 0);
  EXPECT_EQ(view->GetFirstRecord(), nullptr);
  Fill(view, second, std::size(second));
  ExpectShows(view, second, std::size(second), "second fill");
  View::RemoveAllRecords(view);
  View::RemoveAllRecords(view);   // emptying an empty view changes nothing
  Fill(view, third, std::size(third));
  ExpectShows(view, third, std::size(third), "third fill, more records than the last one");
  // No DLNames are in this fill, so names alone decide: w, x, y, z.
  View::SortRecords(view, View::SortByName, sorted, count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(sorted[0]->GetName().ConvertToChar(), "w.txt");
  EXPECT_EQ(sorted[3]->GetName().ConvertToChar(), "z.txt");
  View::FreeSortedRecords(sorted);
  int kind = -1;
  NUVUnicodeString type;
  std::uint32_t kb = 0;
  NUVTime time;
  EXPECT_EQ(View::FindRecord(view, "c", "", "", kind, type, kb, time), 0);   // only in the second fill
  EXPECT_EQ(View::FindRecord(view, "z.txt", "", "", kind, type, kb, time), 1);
  EXPECT_EQ(kb, 9u);
  View::DestroyView(view);
  ::setenv("TZ", "UTC", 1);
}

}  // namespace
