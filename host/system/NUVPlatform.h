// NUVPlatform.h
// What the system-independent files of host/system ask of the running system beyond files, folders
// and processes: broken-down times in the local zone and in UTC, dates written in the C locale, and
// the case mapping of one text unit. Implemented per system in host/system/unix/ (and win/).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

namespace nuvplatform {

// The fields of seconds since the epoch, in the local time zone (as TZ says now) or in UTC.
bool BreakTime(std::int64_t seconds, bool local, std::tm& fields);
// Seconds since the epoch of fields read in the local time zone or in UTC; fields are normalised.
std::int64_t MakeTime(std::tm& fields, bool local);
// strftime in the C locale, whatever the process's locale: the length written, 0 on failure.
std::size_t FormatTime(char* buffer, std::size_t size, const char* format, const std::tm& fields);
// The simple lower or upper case of a unit outside ASCII and the surrogates; the unit itself when
// it has none, or when its mapping is longer.
char16_t MapCase(char16_t unit, bool lower);

}  // namespace nuvplatform
