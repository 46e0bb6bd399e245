// NUVTimeTest.cpp
// Time values: whole seconds, calendar fields in local or universal time, C-locale text, ordering
// and arithmetic with time spans.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "NUVTime.h"
#include "NUVTimeSpan.h"

namespace {

// Sets the process's time zone for one test and puts the previous one back.
class TimeZone {
public:
  explicit TimeZone(const char* zone) {
    // The old value is copied into a string, because the pointer from getenv may no longer be
    // valid after setenv.
    if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    // An unset TZ and an empty one can mean different zones, so a variable that was not there is
    // removed and not set to "". The tzset that follows makes the C library take up the change.
    if (hadOld_) ::setenv("TZ", old_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::string old_;
  bool hadOld_ = false;
};

// 2026-03-09 14:05:42 UTC.
constexpr std::int64_t kSample = 1773065142;

struct ZoneCase {
  const char* tz;
  // 0 asks for local time; the cases with 1 expect universal time whatever TZ says.
  int zone;
  const char* text;  // "%x :: %H:%M:%S"
  int hour, minute, second;
};

TEST(NUVTime, ZoneZeroIsLocalTimeAndOtherZonesUniversal) {
  // The sign in TZ counts west of Greenwich as positive, so "IST-5:30" is ahead of UTC: 14:05:42
  // becomes 19:35:42. For "XYZ+11:00:15" the offset is subtracted, which gives 03:05:27.
  const ZoneCase cases[] = {
      {"UTC0", 0, "03/09/26 :: 14:05:42", 14, 5, 42},
      {"UTC0", 1, "03/09/26 :: 14:05:42", 14, 5, 42},
      {"IST-5:30", 0, "03/09/26 :: 19:35:42", 19, 35, 42},
      {"IST-5:30", 1, "03/09/26 :: 14:05:42", 14, 5, 42},
      {"XYZ+11:00:15", 0, "03/09/26 :: 03:05:27", 3, 5, 27},  // an offset with seconds
      {"HST10", 0, "03/09/26 :: 04:05:42", 4, 5, 42},
      {"NZT-14", 0, "03/10/26 :: 04:05:42", 4, 5, 42},         // already the next day
  };
  // One value serves all zones, since it holds seconds and the zone matters when fields are asked
  // for.
  const NUVTime t(kSample);
  for (const ZoneCase& c : cases) {
    TimeZone tz(c.tz);
    EXPECT_EQ(t.ConvertToString("%x :: %H:%M:%S", c.zone).ConvertToChar(), c.text) << c.tz << " zone " << c.zone;
    EXPECT_EQ(t.GetHour(c.zone), c.hour) << c.tz << " zone " << c.zone;
    EXPECT_EQ(t.GetMinute(c.zone), c.minute) << c.tz << " zone " << c.zone;
    EXPECT_EQ(t.GetSecond(c.zone), c.second) << c.tz << " zone " << c.zone;
  }
}

TEST(NUVTime, DatesAreWrittenInTheCLocaleWhateverTheProcessLocale) {
  TimeZone tz("UTC0");
  const NUVTime t(kSample);
  const char* locales[] = {"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", ""};
  for (const char* name : locales) {
    // setlocale returns null for a locale that is not installed and leaves the current one in
    // place; the message then falls back to the requested name.
    const char* set = std::setlocale(LC_ALL, name);
    EXPECT_EQ(t.ConvertToString("%x :: %H:%M", 0).ConvertToChar(), "03/09/26 :: 14:05") << (set ? set : name);
    EXPECT_EQ(t.ConvertToString("%a %b %d %Y", 0).ConvertToChar(), "Mon Mar 09 2026") << (set ? set : name);
  }
  // The locale belongs to the whole process, so it is put back to "C" for the tests that follow.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(t.ConvertToString(nullptr, 0).ConvertToChar(), "");
  EXPECT_EQ(t.ConvertToString("", 0).ConvertToChar(), "");
}

TEST(NUVTime, CalendarFieldsBuildTheSameTime) {
  TimeZone tz("IST-5:30");
  const NUVTime universal(2026, 3, 9, 14, 5, 42, 1);
  const NUVTime local(2026, 3, 9, 19, 35, 42, 0);
  EXPECT_EQ(universal.GetTime(), kSample);
  EXPECT_EQ(local, universal);
  EXPECT_EQ(universal.GetYear(1), 2026);
  EXPECT_EQ(universal.GetMonth(1), 3);
  EXPECT_EQ(universal.GetDay(1), 9);
  // 2026 is no leap year, so 29 February becomes 1 March.
  EXPECT_EQ(NUVTime(2026, 2, 29, 0, 0, 0, 1).GetDay(1), 1);  // carried over into March
  // The clock is read first, so the library's time cannot be earlier; the 5 seconds leave room for
  // a slow machine.
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_LE(now, NUVTime::GetCurrentTime().GetTime());
  EXPECT_LE(NUVTime::GetCurrentTime().GetTime(), now + 5);
}

TEST(NUVTime, SpansShiftAndSeparateTimes) {
  const NUVTime t(kSample);
  // 86400 + 7200 + 180 + 4 = 93784 seconds.
  EXPECT_EQ(NUVTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);
  EXPECT_EQ(NUVTimeSpan(1, 2, 3, 4).GetDays(), 1);
  EXPECT_EQ((t - NUVTimeSpan(0, 0, 0, t.GetSecond(0))).ConvertToString("%H:%M:%S", 1).ConvertToChar(), "14:05:00");
  // 14 + 10 hours reach midnight, so the hour is 0 on the next day.
  EXPECT_EQ((t + NUVTimeSpan(0, 10, 0, 0)).GetHour(1), 0);
  // Subtracting two times gives a span, and spans compare by length: one minute equals 60 seconds.
  EXPECT_EQ(t + NUVTimeSpan(0, 0, 1, 0) - t, NUVTimeSpan(0, 0, 0, 60));
  NUVTime u = t;
  // Two days forward and 48 hours back cancel out, so u must end where it began.
  u += NUVTimeSpan(2, 0, 0, 0);
  u -= NUVTimeSpan(0, 48, 0, 0);
  EXPECT_EQ(u, t);
  EXPECT_EQ(NUVTime().GetTime(), 0);
}

TEST(NUVTime, OrdersBySeconds) {
  // a and c are separate objects with equal seconds, which the mixed comparisons <= and >= need.
  const NUVTime a(100), b(101), c(100);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a <= c);
  EXPECT_TRUE(a >= c);
  EXPECT_TRUE(a == c);
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(b < a);
  EXPECT_TRUE(NUVTime(-5) < NUVTime(0));  // before 1970 too
}

}  // namespace
