// NUVFmuDLNameToolsFileViewDateTextTest.cpp
// Records added one after the other each get the date text and the whole-minute time of their
// own time, in the time zone of the moment they are added: a record never shows the text of the
// record before it unless both fall in the same local minute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "NUVFmuDLNameToolsFileView.h"
#include "NUVTestSupport.h"

namespace {

using View = NUVFmuDLNameToolsFileView;

// 2026-03-09 14:05:42 UTC.
constexpr std::int64_t kSample = 1773065142;

class FileViewDateText : public NUVWorkspaceTest {};

TEST_F(FileViewDateText, EachRecordShowsTheMinuteOfItsOwnTime) {
  struct Case { const char* tz; std::int64_t time; const char* text; std::int64_t stored; };
  const Case cases[] = {
      {"UTC0", kSample, "03/09/26 :: 14:05", kSample - 42},
      {"UTC0", kSample + 10, "03/09/26 :: 14:05", kSample - 42},             // the same minute
      {"UTC0", kSample + 18, "03/09/26 :: 14:06", kSample + 18},             // the next one
      {"UTC0", kSample + 18 + 86400, "03/10/26 :: 14:06", kSample + 18 + 86400},   // same clock, next day
      {"UTC0", kSample + 18 + 365 * 86400, "03/09/27 :: 14:06", kSample + 18 + 365 * 86400},
      {"UTC0", kSample + 18 - 31 * 86400, "02/06/26 :: 14:06", kSample + 18 - 31 * 86400},
      {"UTC0", kSample, "03/09/26 :: 14:05", kSample - 42},                  // back again
      {"IST-5:30", kSample, "03/09/26 :: 19:35", kSample - 42},              // the zone changed
      {"IST-5:30", kSample + 10, "03/09/26 :: 19:35", kSample - 42},
      {"XYZ+0:00:15", kSample + 10, "03/09/26 :: 14:05", kSample - 27},      // an offset with seconds
      {"UTC0", kSample + 10, "03/09/26 :: 14:05", kSample - 42},
  };
  View* view = nullptr;
  ASSERT_EQ(View::CreateView(view), S_OK);
  for (const Case& c : cases) {
    ::setenv("TZ", c.tz, 1);
    ASSERT_EQ(View::AddRecord(view, "f", "", "", View::FileKind, "txt", 1, NUVTime(c.time)), S_OK);
  }
  ::setenv("TZ", "UTC", 1);
  std::size_t i = 0;
  for (const View* r = view->GetFirstRecord(); r; r = r->GetNextRecord(), ++i) {
    ASSERT_LT(i, std::size(cases));
    EXPECT_EQ(r->GetDateText().ConvertToChar(), cases[i].text) << "record " << i << " (" << cases[i].tz << ")";
    EXPECT_EQ(r->GetTime().GetTime(), cases[i].stored) << "record " << i << " (" << cases[i].tz << ")";
  }
  EXPECT_EQ(i, std::size(cases));
  View::DestroyView(view);
}

TEST_F(FileViewDateText, ATimeTheCalendarCannotHoldKeepsItsValueAndShowsNoDate) {
  ::setenv("TZ", "UTC0", 1);
  View* view = nullptr;
  ASSERT_EQ(View::CreateView(view), S_OK);
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  ASSERT_EQ(View::AddRecord(view, "a", "", "", View::FileKind, "txt", 1, NUVTime(kSample)), S_OK);
  ASSERT_EQ(View::AddRecord(view, "b", "", "", View::FileKind, "txt", 1, NUVTime(huge)), S_OK);
  const View* first = view->GetFirstRecord();
  const View* second = first->GetNextRecord();
  EXPECT_EQ(first->GetDateText().ConvertToChar(), "03/09/26 :: 14:05");
  EXPECT_EQ(second->GetDateText().ConvertToChar(), "");
  EXPECT_EQ(second->GetTime().GetTime(), huge);
  View::DestroyView(view);
  ::setenv("TZ", "UTC", 1);
}

}  // namespace
