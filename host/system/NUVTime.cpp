// NUVTime.cpp
#include "NUVTime.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <locale.h>
#include <time.h>

namespace {

// Reads the time zone again only when TZ changed: tzset itself may read /etc/localtime every time.
void RefreshZone() {
  static bool done = false;
  static bool hadTz = false;
  static std::string lastTz;
  const char* tz = std::getenv("TZ");
  if (done && hadTz == (tz != nullptr) && (!tz || lastTz == tz)) return;
  ::tzset();
  done = true;
  hadTz = tz != nullptr;
  lastTz = tz ? tz : "";
}

bool Broken(std::int64_t seconds, int zone, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (zone == 0) RefreshZone();
#ifdef _WIN32
  return (zone == 0 ? ::localtime_s(&out, &t) : ::gmtime_s(&out, &t)) == 0;
#else
  return zone == 0 ? ::localtime_r(&t, &out) != nullptr : ::gmtime_r(&t, &out) != nullptr;
#endif
}

std::time_t FromUniversal(std::tm& tm) {
#ifdef _WIN32
  return ::_mkgmtime(&tm);
#else
  return ::timegm(&tm);
#endif
}

// Formats fields in the C locale, so that dates are written the same way whatever the process's locale.
std::size_t Format(char* buffer, std::size_t size, const char* format, const std::tm& fields) {
#ifdef _WIN32
  // The C runtime formats names and the date and time forms in the process's locale: those of the C
  // locale are written here, the numbers (the same in every locale) by strftime.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const fullDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* const fullMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                           "August", "September", "October", "November", "December"};
  const int day = fields.tm_wday >= 0 && fields.tm_wday < 7 ? fields.tm_wday : 0;
  const int month = fields.tm_mon >= 0 && fields.tm_mon < 12 ? fields.tm_mon : 0;
  std::string expanded;
  for (const char* f = format; *f; ++f) {
    if (*f != '%' || !f[1]) { expanded += *f; continue; }
    switch (*++f) {
      case 'a': expanded += days[day]; break;
      case 'A': expanded += fullDays[day]; break;
      case 'b': case 'h': expanded += months[month]; break;
      case 'B': expanded += fullMonths[month]; break;
      case 'p': expanded += fields.tm_hour < 12 ? "AM" : "PM"; break;
      case 'x': expanded += "%m/%d/%y"; break;
      case 'X': expanded += "%H:%M:%S"; break;
      case 'c': expanded += std::string(days[day]) + " " + months[month] + " %d %H:%M:%S %Y"; break;
      default: expanded += '%'; expanded += *f; break;
    }
  }
  return std::strftime(buffer, size, expanded.c_str(), &fields);
#else
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (loc) return ::strftime_l(buffer, size, format, &fields, loc);
#endif
  return std::strftime(buffer, size, format, &fields);
}

}  // namespace

NUVTime::NUVTime(int year, int month, int day, int hour, int minute, int second, int zone) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  seconds_ = zone == 0 ? static_cast<std::int64_t>(::mktime(&tm)) : static_cast<std::int64_t>(FromUniversal(tm));
}

NUVTime NUVTime::GetCurrentTime() { return NUVTime(static_cast<std::int64_t>(std::time(nullptr))); }

int NUVTime::GetYear(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_year + 1900 : 0; }
int NUVTime::GetMonth(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_mon + 1 : 0; }
int NUVTime::GetDay(int zone) const { std::tm tm{}; return Broken(seconds_, zone, tm) ? tm.tm_mday : 0; }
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
  const std::size_t n = Format(buffer, sizeof buffer, format, fields);
  if (n == 0) return NUVUnicodeString();
  return NUVUnicodeString::FromUtf8(std::string_view(buffer, n));
}
