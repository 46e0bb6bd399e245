// NUVFmuConfiguration.cpp
#include "NUVFmuConfiguration.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "NUVEnv.h"
#include "NUVFmuStateFile.h"

namespace NUVFmuConfiguration {

namespace {

// Reads switches and levels from environment variables or from the configuration file, through the
// same two parsers. A reader returns true only for a value it understood and otherwise leaves the
// output untouched, so callers can try one source after the other and keep their default.
NUVFmuStateFile& File() {
  static NUVFmuStateFile file(FileName);
  return file;
}

std::string Trimmed(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
  // Text of blanks only, or empty text, has no first character to find and gives an empty string.
  return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

void WarnOnce(const std::string& where, const std::string& value, const char* expected) {
  static std::set<std::string> warned;
  // The key is source plus value, so repeated reads of one bad value warn once, while a different
  // bad value for the same setting warns again.
  if (!warned.insert(where + "=" + value).second) return;
  std::fprintf(stderr, "nuvhost: ignoring %s=\"%s\": expected %s\n", where.c_str(), value.c_str(), expected);
}

bool ParseSwitch(const std::string& where, const std::string& raw, bool& on) {
  std::string value = Trimmed(raw);
  if (value == "1" || value == "0") {
    on = value == "1";
    return true;
  }
  WarnOnce(where, raw, "1 or 0");
  return false;
}

bool ParseLevel(const std::string& where, const std::string& raw, int& level) {
  std::string value = Trimmed(raw);
  char* end = nullptr;
  // Empty text becomes -1 and so fails the range test below, which also keeps the null end pointer
  // from being read.
  long n = value.empty() ? -1 : std::strtol(value.c_str(), &end, 10);
  // The whole text must be digits that strtol consumed: "12" gives 12, but "12a" stops at the "a"
  // and is refused. Values above 1000000 are refused as well, including those strtol clamps on
  // overflow.
  if (n >= 0 && n <= 1000000 && end && *end == '\0') {
    level = static_cast<int>(n);
    return true;
  }
  WarnOnce(where, raw, "a level of 0 or more");
  return false;
}

bool FileValue(const std::string& key, std::string& value) {
  NUVUnicodeString text;
  if (!File().Read(key, text)) return false;
  value = text.ConvertToChar();
  return true;
}

}  // namespace

bool EnvironmentSwitch(const char* variable, bool& on) {
  const char* value = NUVGetEnv(variable);
  return value && ParseSwitch(variable, value, on);
}

bool FileSwitch(const std::string& key, bool& on) {
  std::string value;
  return FileValue(key, value) && ParseSwitch(std::string(FileName) + ": " + key, value, on);
}

bool EnvironmentLevel(const char* variable, int& level) {
  const char* value = NUVGetEnv(variable);
  return value && ParseLevel(variable, value, level);
}

bool FileLevel(const std::string& key, int& level) {
  std::string value;
  return FileValue(key, value) && ParseLevel(std::string(FileName) + ": " + key, value, level);
}

}  // namespace NUVFmuConfiguration
