// NUVPlatformWin.cpp
// Times, dates in the C locale and case mapping on Windows.
#include "NUVPlatform.h"

#include <cstdlib>
#include <string>

#include "NUVWinApi.h"

namespace nuvplatform {

bool BreakTime(std::int64_t seconds, bool local, std::tm& fields) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (local) ::_tzset();
  return (local ? ::localtime_s(&fields, &t) : ::gmtime_s(&fields, &t)) == 0;
}

std::int64_t MakeTime(std::tm& fields, bool local) {
  return static_cast<std::int64_t>(local ? std::mktime(&fields) : ::_mkgmtime(&fields));
}

// The C runtime writes names and the date and time forms in the process's locale: those of the C
// locale are written here, the numbers (the same in every locale) by strftime.
std::size_t FormatTime(char* buffer, std::size_t size, const char* format, const std::tm& fields) {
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
}

char16_t MapCase(char16_t unit, bool lower) { return nuvwin::MapCase(unit, lower); }

}  // namespace nuvplatform
