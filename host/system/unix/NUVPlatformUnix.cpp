// NUVPlatformUnix.cpp
#include "NUVPlatform.h"

#include <cstdlib>
#include <cwctype>
#include <locale.h>
#include <string>
#include <time.h>

namespace {

// Reads the time zone again only when TZ changed: tzset itself may read /etc/localtime every time.
void RefreshZone() {
  static bool done = false;
  static bool hadTz = false;
  static std::string lastTz;
  const char* tz = std::getenv("TZ");
  // An unset TZ and an empty one are different settings, though lastTz is empty for both; hadTz
  // tells them apart.
  if (done && hadTz == (tz != nullptr) && (!tz || lastTz == tz)) return;
  ::tzset();
  done = true;
  hadTz = tz != nullptr;
  // A copy is kept, as a later change of the environment can invalidate the pointer from getenv.
  lastTz = tz ? tz : "";
}

// The C locale, for dates written the same way whatever the process's locale.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

locale_t CaseLocale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Systems spell this locale in two ways. With neither present the result is null, and MapCase
    // returns its unit unchanged.
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return loc;
}

}  // namespace

namespace nuvplatform {

bool BreakTime(std::int64_t seconds, bool local, std::tm& fields) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (local) {
    // localtime_r need not look at TZ itself, so the zone is refreshed first.
    RefreshZone();
    return ::localtime_r(&t, &fields) != nullptr;
  }
  return ::gmtime_r(&t, &fields) != nullptr;
}

std::int64_t MakeTime(std::tm& fields, bool local) {
  if (local) {
    RefreshZone();
    // Fields out of range are carried over in the caller's fields too: 32 January becomes 1
    // February. The result -1 means failure, but also the second before 1970 began.
    return static_cast<std::int64_t>(::mktime(&fields));
  }
  return static_cast<std::int64_t>(::timegm(&fields));
}

std::size_t FormatTime(char* buffer, std::size_t size, const char* format, const std::tm& fields) {
  if (locale_t loc = CLocale()) return ::strftime_l(buffer, size, format, &fields, loc);
  return std::strftime(buffer, size, format, &fields);
}

char16_t MapCase(char16_t unit, bool lower) {
  locale_t loc = CaseLocale();
  if (!loc) return unit;
  const wint_t r = lower ? towlower_l(static_cast<wint_t>(unit), loc) : towupper_l(static_cast<wint_t>(unit), loc);
  if (r > 0xFFFF || (r >= 0xD800 && r <= 0xDFFF)) return unit;  // keep the length
  return static_cast<char16_t>(r);
}

}  // namespace nuvplatform
