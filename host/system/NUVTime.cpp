// NUVTime.cpp
#include "NUVTime.h"

#include <ctime>
#include <string>

#include "NUVPlatform.h"

namespace {

// Converts between seconds since 1970 and calendar fields through the nuvplatform functions,
// passing them true for local time when zone is 0. The single-field getters each do their own
// conversion and answer 0 when it fails. GetFields converts once for all fields, and its result
// can go to the static ConvertToString.
bool Broken(std::int64_t seconds, int zone, std::tm& out) { return nuvplatform::BreakTime(seconds, zone == 0, out); }

}  // namespace

NUVTime::NUVTime(int year, int month, int day, int hour, int minute, int second, int zone) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // In mktime's convention a negative value asks the library to find out whether daylight saving
  // time applies.
  tm.tm_isdst = -1;
  seconds_ = nuvplatform::MakeTime(tm, zone == 0);
}

NUVTime NUVTime::GetCurrentTime() { return NUVTime(static_cast<std::int64_t>(std::time(nullptr))); }

int NUVTime::GetYear(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_year + 1900 : 0; }
int NUVTime::GetMonth(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_mon + 1 : 0; }
int NUVTime::GetDay(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_mday : 0; }
// A 0 here can be midnight or a failed conversion; GetFields tells the two apart.
int NUVTime::GetHour(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_hour : 0; }
int NUVTime::GetMinute(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_min : 0; }
int NUVTime::GetSecond(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_sec : 0; }

bool NUVTime::GetFields(int zone, std::tm& fields) const {
  std::tm tm{};
  if (!Broken(seconds_, zone, tm)) return false;
  fields = tm;
  return true;
}

NUVUnicodeString NUVTime::ConvertToString(const char* format, int zone) const {
  std::tm tm{};
  if (!format || !Broken(seconds_, zone, tm)) return NUVUnicodeString();
  return ConvertToString(tm, format);
}

NUVUnicodeString NUVTime::ConvertToString(const std::tm& fields, const char* format) {
  if (!format) return NUVUnicodeString();
  char buffer[1024];
  std::size_t n = 0;
  n = nuvplatform::FormatTime(buffer, sizeof buffer, format, fields);
  if (n == 0) return NUVUnicodeString();
  return NUVUnicodeString::FromUtf8(std::string_view(buffer, n));
}
