// NUVTime.h
// A point in time in whole seconds since 1970-01-01 00:00:00 UTC. The zone argument of the calendar
// operations is 0 for the local time of the process (TZ), any other value for universal time.
#pragma once
#include "NUVSystemExport.h"
#include <cstdint>
#include <ctime>

#include "NUVTimeSpan.h"
#include "NUVUnicodeString.h"

class NUVSYSTEM_EXPORT NUVTime {
public:
  constexpr NUVTime() = default;
  constexpr explicit NUVTime(std::int64_t secondsSinceEpoch) : seconds_(secondsSinceEpoch) {}
  // The time of a calendar date and clock time (month 1-12, day 1-31) in the zone; fields out of
  // range carry over as the C library's mktime does.
  NUVTime(int year, int month, int day, int hour, int minute, int second, int zone);

  static NUVTime GetCurrentTime();

  constexpr std::int64_t GetTime() const { return seconds_; }

  // Calendar fields in the zone: year (four digits), month 1-12, day 1-31, hour 0-23, minute and
  // second 0-59 (60 only for a leap second the zone data knows).
  int GetYear(int zone) const;
  int GetMonth(int zone) const;
  int GetDay(int zone) const;
  int GetHour(int zone) const;
  int GetMinute(int zone) const;
  int GetSecond(int zone) const;

  // All calendar fields in the zone from one conversion, as the Get operations above read them;
  // false (fields untouched) when the time cannot be converted.
  bool GetFields(int zone, std::tm& fields) const;

  // The time written with a strftime format in the C locale ("%x" is mm/dd/yy, "%X" hh:mm:ss);
  // empty when the format is null or the text would exceed 1023 bytes.
  NUVUnicodeString ConvertToString(const char* format, int zone) const;
  // Fields from GetFields written as ConvertToString writes the time they came from.
  static NUVUnicodeString ConvertToString(const std::tm& fields, const char* format);

  friend constexpr NUVTime operator+(NUVTime t, NUVTimeSpan s) { return NUVTime(t.seconds_ + s.GetTotalSeconds()); }
  friend constexpr NUVTime operator-(NUVTime t, NUVTimeSpan s) { return NUVTime(t.seconds_ - s.GetTotalSeconds()); }
  friend constexpr NUVTimeSpan operator-(NUVTime a, NUVTime b) { return NUVTimeSpan::FromSeconds(a.seconds_ - b.seconds_); }
  NUVTime& operator+=(NUVTimeSpan s) { seconds_ += s.GetTotalSeconds(); return *this; }
  NUVTime& operator-=(NUVTimeSpan s) { seconds_ -= s.GetTotalSeconds(); return *this; }

  friend constexpr bool operator==(const NUVTime&, const NUVTime&) = default;
  friend constexpr auto operator<=>(const NUVTime&, const NUVTime&) = default;

private:
  std::int64_t seconds_ = 0;
};
