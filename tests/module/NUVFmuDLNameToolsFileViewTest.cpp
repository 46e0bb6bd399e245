// NUVFmuDLNameToolsFileViewTest.cpp
// File records and views: the texts a list shows (sizes, dates, the unit), finding records, the six
// sort keys with the DLNames-first rule, stable ties, and the process-wide registry of views.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "NUVCallOnExit.h"
#include "NUVFmuDLNameToolsFileView.h"
#include "NUVResourceFiles.h"
#include "NUVTestSupport.h"

namespace {

using View = NUVFmuDLNameToolsFileView;

// 2026-03-09 14:05:42 UTC.
constexpr std::int64_t kSample = 1773065142;

// A view for one test, destroyed with it.
class OwnedView {
public:
  OwnedView() { EXPECT_EQ(View::CreateView(view_), S_OK); }
  ~OwnedView() { View::DestroyView(view_); }
  View* operator->() const { return view_; }
  View* get() const { return view_; }
  void Add(const char* name, int kind, const char* type = "", std::uint32_t kb = 0, std::int64_t time = kSample,
           const char* location = "", const char* dlname = "") const {
    ASSERT_EQ(View::AddRecord(view_, name, location, dlname, kind, type, kb, NUVTime(time)), S_OK) << name;
  }
  std::vector<const View*> Records() const {
    std::vector<const View*> records;
    for (const View* r = view_->GetFirstRecord(); r; r = r->GetNextRecord()) records.push_back(r);
    return records;
  }
  // The names in the order of a sort by key, with a check of the ranks it leaves.
  std::string SortedNames(int key) const {
    View** sorted = nullptr;
    int count = 0;
    View::SortRecords(view_, key, sorted, count);
    std::string names;
    for (int i = 0; i < count; ++i) {
      names += (i ? " " : "") + sorted[i]->GetName().ConvertToChar();
      EXPECT_EQ(sorted[i]->GetRank(key), key >= 0 && key < View::SortKeyCount ? i : -1) << "key " << key;
    }
    EXPECT_EQ(count, view_->GetRecordCount());
    View::FreeSortedRecords(sorted);
    return names;
  }

private:
  View* view_ = nullptr;
};

class FileView : public NUVWorkspaceTest {};

struct SizeCase {
  std::uint64_t bytes;
  std::uint32_t kb;
  const char* text;
};

TEST_F(FileView, ShowsSizesInWholeKbAndNeverLessThanOne) {
  const SizeCase cases[] = {
      {0, 0, "1 Kb"},
      {1000, 0, "1 Kb"},
      {1024, 1, "1 Kb"},
      {2047, 1, "1 Kb"},
      {2048, 2, "2 Kb"},
      {10 * 1024 * 1024 + 5, 10240, "10240 Kb"},
      {3ull << 40, 3221225472u, "3221225472 Kb"},           // past the largest signed 32-bit value
      {5ull << 40, 4294967295u, "4294967295 Kb"},           // capped, never wrapped
      {~0ull, 4294967295u, "4294967295 Kb"},
  };
  OwnedView view;
  for (const SizeCase& c : cases) {
    EXPECT_EQ(View::SizeInKB(c.bytes), c.kb) << c.bytes << " bytes";
    view.Add("f", View::FileKind, "txt", View::SizeInKB(c.bytes));
    const View* r = view.Records().back();
    EXPECT_EQ(r->GetSizeText().ConvertToChar(), c.text) << c.bytes << " bytes";
    EXPECT_EQ(r->GetSizeInKB(), c.kb) << c.bytes << " bytes";
  }
}

TEST_F(FileView, DLNamesShowADateButNoSize) {
  OwnedView view;
  view.Add("PROJ", View::DLNameKind, "DLName", 7);
  view.Add("entry", View::EntryKind, "", 0, 0);
  const auto records = view.Records();
  EXPECT_EQ(records[0]->GetSizeText().ConvertToChar(), "");
  EXPECT_EQ(records[0]->GetDateText().ConvertToChar(), "03/09/26 :: 14:05");
  EXPECT_EQ(records[0]->GetSizeInKB(), 7u);
  EXPECT_EQ(records[1]->GetSizeText().ConvertToChar(), "1 Kb");  // a detail-less entry keeps a size text
  EXPECT_EQ(records[1]->GetDateText().ConvertToChar(), "01/01/70 :: 00:00");
}

TEST_F(FileView, DatesAreLocalAndTimesKeepOnlyWholeMinutes) {
  struct Case { const char* tz; const char* text; std::int64_t stored; };
  const Case cases[] = {
      {"UTC0", "03/09/26 :: 14:05", kSample - 42},
      {"IST-5:30", "03/09/26 :: 19:35", kSample - 42},
      {"HST10", "03/09/26 :: 04:05", kSample - 42},
      {"XYZ+0:00:15", "03/09/26 :: 14:05", kSample - 27},  // a zone whose offset has seconds
  };
  for (const Case& c : cases) {
    ::setenv("TZ", c.tz, 1);
    OwnedView view;
    view.Add("a.txt", View::FileKind, "txt", 1);
    const View* r = view.Records().front();
    EXPECT_EQ(r->GetDateText().ConvertToChar(), c.text) << c.tz;
    EXPECT_EQ(r->GetTime().GetTime(), c.stored) << c.tz;
    EXPECT_EQ(r->GetTime().GetSecond(0), 0) << c.tz;
  }
  ::setenv("TZ", "UTC", 1);
}

TEST_F(FileView, TheUnitTextComesFromTheCatalog) {
  // The catalog is read once per process, at its first view (again after the clean-up of all views):
  // each case runs in a process of its own.
  EXPECT_EXIT(
      {
        nuvtest::WriteFile(InHome("resources/NUVFmuDLNameToolsFileView.catalog"), "Unit.Title = \" KB\"\n");
        View::DestroyAllViews();
        NUVResourceFiles::Flush();
        View* v = nullptr;
        View::CreateView(v);
        View::AddRecord(v, "a", "", "", View::FileKind, "", 3, NUVTime(kSample));
        std::fprintf(stderr, "[%s]", v->GetFirstRecord()->GetSizeText().ConvertToChar().c_str());
        View::DestroyAllViews();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^\\[3 KB\\]$");
  EXPECT_EXIT(
      {
        nuvtest::WriteFile(InHome("resources/NUVFmuDLNameToolsFileView.catalog"), "Other.Key = x\n");
        View::DestroyAllViews();
        NUVResourceFiles::Flush();
        View* v = nullptr;
        View::CreateView(v);
        std::fprintf(stderr, "[%s]", View::GetUnitText().ConvertToChar().c_str());
        View::DestroyAllViews();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^\\[ Kb\\]$");
  OwnedView view;  // the module's own catalog
  EXPECT_EQ(View::GetUnitText().ConvertToChar(), " Kb");
}

// Records for the sort: DLNames (kind 1) among files (2) and detail-less entries (0).
void FillForSort(const OwnedView& v) {
  //     name       kind               type     KB   time                 location  DLName
  v.Add("b.txt",   View::FileKind,   "txt",   20, kSample,             "P/b",   "P");
  v.Add("ZETA",    View::DLNameKind, "DLName", 0, kSample - 86400,     "P",     "A");
  v.Add("a.doc",   View::FileKind,   "doc",   20, kSample + 120,       "Q/a",   "Q");
  v.Add("entry",   View::EntryKind,  "",       0, 0,                   "",      "");
  v.Add("ALPHA",   View::DLNameKind, "DLName", 9, kSample + 86400,     "Q",     "B");
  v.Add("c.txt",   View::FileKind,   "txt",    3000000000u, kSample - 3600, "A/c", "A");
  v.Add("B.txt",   View::FileKind,   "txt",    5, kSample + 10,        "P/B",   "P");  // same minute as b.txt
}

TEST_F(FileView, SortsByEachKeyWithDLNamesFirst) {
  OwnedView view;
  FillForSort(view);
  struct Case { int key; const char* order; };
  const Case cases[] = {
      {View::SortByName, "ALPHA ZETA B.txt a.doc b.txt c.txt entry"},
      {View::SortByLocation, "ZETA ALPHA entry c.txt B.txt b.txt a.doc"},
      {View::SortByDLName, "ZETA ALPHA entry c.txt b.txt B.txt a.doc"},  // equal DLNames: as added
      {View::SortByType, "ALPHA ZETA entry a.doc B.txt b.txt c.txt"},
      // Sizes are unsigned: 3,000,000,000 KB is the largest, not a negative number.
      {View::SortBySize, "ALPHA ZETA entry B.txt a.doc b.txt c.txt"},
      // Times to the minute: b.txt and B.txt share one and come in name order.
      {View::SortByDate, "ALPHA ZETA entry c.txt B.txt b.txt a.doc"},
  };
  for (const Case& c : cases) EXPECT_EQ(view.SortedNames(c.key), c.order) << "key " << c.key;
}

TEST_F(FileView, DLNamesAloneSortByNameUnderEveryKey) {
  OwnedView view;
  view.Add("M", View::DLNameKind, "DLName", 0, kSample, "z", "z");
  view.Add("C", View::DLNameKind, "DLName", 0, kSample + 600, "y", "y");
  view.Add("K", View::DLNameKind, "DLName", 0, kSample - 600, "x", "x");
  for (int key : {View::SortByType, View::SortBySize, View::SortByDate})
    EXPECT_EQ(view.SortedNames(key), "C K M") << "key " << key;
}

TEST_F(FileView, EqualRecordsKeepTheOrderTheyWereAddedIn) {
  OwnedView view;
  // Keys 0 to 2 have no tie-break: equal names, locations or DLNames stay in insertion order.
  const char* names[] = {"d", "b", "e", "a", "c", "b", "a"};
  for (int i = 0; i < 7; ++i) {
    std::string location = std::string("loc") + std::to_string(i % 2);
    view.Add(names[i], View::FileKind, "txt", 1, kSample, location.c_str(), "D");
  }
  EXPECT_EQ(view.SortedNames(View::SortByLocation), "d e c a b a b");
  EXPECT_EQ(view.SortedNames(View::SortByDLName), "d b e a c b a");
  // Under the other keys the two records of each shared name are equal and keep their order.
  const std::vector<const View*> added = view.Records();
  for (int key : {View::SortByName, View::SortByType, View::SortBySize, View::SortByDate}) {
    View** sorted = nullptr;
    int count = 0;
    View::SortRecords(view.get(), key, sorted, count);
    std::vector<const View*> order(sorted, sorted + count);
    View::FreeSortedRecords(sorted);
    EXPECT_EQ(view.SortedNames(key), "a a b b c d e") << "key " << key;
    EXPECT_EQ(order[0], added[3]) << "key " << key;
    EXPECT_EQ(order[1], added[6]) << "key " << key;
    EXPECT_EQ(order[2], added[1]) << "key " << key;
    EXPECT_EQ(order[3], added[5]) << "key " << key;
  }
  // A large run of equal records, so a sort that is stable only for short runs shows too.
  OwnedView many;
  for (int i = 0; i < 3000; ++i)
    many.Add("same", View::FileKind, "t", 1, kSample, std::to_string(i).c_str(), "D");
  View** sorted = nullptr;
  int count = 0;
  View::SortRecords(many.get(), View::SortByDate, sorted, count);
  ASSERT_EQ(count, 3000);
  for (int i = 0; i < count; ++i) ASSERT_EQ(sorted[i]->GetLocation().ConvertToChar(), std::to_string(i)) << i;
  View::FreeSortedRecords(sorted);
}

TEST_F(FileView, AnUnknownKeyKeepsChainOrderAndStoresNoRank) {
  OwnedView view;
  FillForSort(view);
  EXPECT_EQ(view.SortedNames(6), "b.txt ZETA a.doc entry ALPHA c.txt B.txt");
  EXPECT_EQ(view.SortedNames(-1), "b.txt ZETA a.doc entry ALPHA c.txt B.txt");
  for (const View* r : view.Records())
    for (int key = 0; key < View::SortKeyCount; ++key) EXPECT_EQ(r->GetRank(key), -1);
  view.SortedNames(View::SortByName);
  EXPECT_EQ(view.Records()[4]->GetRank(View::SortByName), 0);  // ALPHA
  EXPECT_EQ(view.Records()[4]->GetRank(View::SortBySize), -1);
}

TEST_F(FileView, SortingAnEmptyViewLeavesTheOutputsAlone) {
  OwnedView view;
  View* marker[1] = {nullptr};
  View** sorted = marker;
  int count = 42;
  View::SortRecords(view.get(), View::SortByName, sorted, count);
  EXPECT_EQ(sorted, marker);
  EXPECT_EQ(count, 42);
  view.Add("x", View::FileKind);
  View::RemoveAllRecords(view.get());
  EXPECT_EQ(view->GetRecordCount(), 0);
  EXPECT_EQ(view->GetFirstRecord(), nullptr);
  View::SortRecords(view.get(), View::SortByDate, sorted, count);
  EXPECT_EQ(sorted, marker);
  EXPECT_EQ(count, 42);
}

TEST_F(FileView, FindsRecordsByLocationOrElseByName) {
  OwnedView view;
  view.Add("a.txt", View::FileKind, "txt", 4, kSample, "P/a.txt", "P");
  view.Add("SUB", View::DLNameKind, "DLName", 0, kSample + 60, "P", "P");
  view.Add("a.txt", View::FileKind, "TXT", 9, kSample + 120, "P/SUB/a.txt", "SUB");
  struct Case { const char* name; const char* location; int found; int kind; const char* type; std::uint32_t kb; std::int64_t time; };
  const Case cases[] = {
      {"a.txt", "", 1, View::FileKind, "txt", 4, kSample - 42},             // the first of a shared name
      {"ignored", "P/SUB/a.txt", 1, View::FileKind, "TXT", 9, kSample + 78},  // location wins over name
      {"SUB", "", 1, View::DLNameKind, "DLName", 0, kSample + 18},
      {"a.txt", "P/none", 0, -7, "untouched", 77, 5},                        // no fallback to the name
      {"A.TXT", "", 0, -7, "untouched", 77, 5},                              // exact comparison
      {"", "p/a.txt", 0, -7, "untouched", 77, 5},
  };
  for (const Case& c : cases) {
    int kind = -7;
    NUVUnicodeString type("untouched");
    std::uint32_t kb = 77;
    NUVTime time(5);
    EXPECT_EQ(View::FindRecord(view.get(), c.name, c.location, "x", kind, type, kb, time), c.found)
        << c.name << " / " << c.location;
    EXPECT_EQ(kind, c.kind) << c.name << " / " << c.location;
    EXPECT_EQ(type.ConvertToChar(), c.type) << c.name << " / " << c.location;
    EXPECT_EQ(kb, c.kb) << c.name << " / " << c.location;
    EXPECT_EQ(time.GetTime(), c.time) << c.name << " / " << c.location;
  }
}

TEST_F(FileView, KeepsEveryViewInTheRegistryUntilItIsDestroyed) {
  const int before = View::GetViewCount();
  View* a = nullptr;
  View* b = nullptr;
  ASSERT_EQ(View::CreateView(a), S_OK);
  ASSERT_EQ(View::CreateView(b), S_OK);
  EXPECT_EQ(View::GetViewCount(), before + 2);
  View::AddRecord(a, "r", "", "", View::FileKind, "", 1, NUVTime(kSample));
  // A record is no view: destroying it is refused and the record stays readable.
  View::DestroyView(const_cast<View*>(a->GetFirstRecord()));
  EXPECT_EQ(View::GetViewCount(), before + 2);
  EXPECT_EQ(a->GetFirstRecord()->GetName().ConvertToChar(), "r");
  View::DestroyView(a);
  EXPECT_EQ(View::GetViewCount(), before + 1);
  EXPECT_EQ(b->GetRecordCount(), 0);
  View::DestroyAllViews();
  EXPECT_EQ(View::GetViewCount(), 0);
  // After the clean-up a new view still formats with the unit text.
  OwnedView again;
  again.Add("f", View::FileKind, "", 2);
  EXPECT_EQ(again.Records().front()->GetSizeText().ConvertToChar(), "2 Kb");
  EXPECT_EQ(View::GetViewCount(), 1);
}

TEST_F(FileView, ANullViewIsRefused) {
  int kind = 0;
  NUVUnicodeString type;
  std::uint32_t kb = 0;
  NUVTime time;
  EXPECT_EQ(View::AddRecord(nullptr, "a", "", "", View::FileKind, "", 0, NUVTime()), E_FAIL);
  EXPECT_EQ(View::FindRecord(nullptr, "a", "", "", kind, type, kb, time), 0);
  View** sorted = nullptr;
  int count = 0;
  View::SortRecords(nullptr, View::SortByName, sorted, count);
  EXPECT_EQ(sorted, nullptr);
  View::RemoveAllRecords(nullptr);
  View::DestroyView(nullptr);
}

void ReportViewsAtExit() { std::fprintf(stderr, "[views at exit: %d]", View::GetViewCount()); }

TEST_F(FileView, ReplayVariablesFreeEveryViewAtExit) {
  struct Case { const char* variable; const char* expected; };
  const Case cases[] = {{"ReplayPurify", "^\\[views at exit: 0\\]$"},
                        {"ReplayPurcov", "^\\[views at exit: 0\\]$"},
                        {nullptr, "^\\[views at exit: 2\\]$"}};
  // The variables are read at the first view of a process: each case runs in a new process of its
  // own, not in a copy of this one, where earlier tests made views.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
#ifndef _WIN32
          if (c.variable) ::setenv(c.variable, "", 1);  // defined, even empty
#else
          // Windows' C runtime holds no empty variable (setting one removes it): defined with a value.
          if (c.variable) ::setenv(c.variable, "1", 1);
#endif
          View* a = nullptr;
          View* b = nullptr;
          View::CreateView(a);
          View::CreateView(b);
          View::AddRecord(a, "r", "", "", View::FileKind, "", 1, NUVTime(kSample));
          NUVCallOnExit(ReportViewsAtExit, 4);  // after the views' clean-up at priority 3
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), c.expected)
        << (c.variable ? c.variable : "no variable");
  }
}

}  // namespace
