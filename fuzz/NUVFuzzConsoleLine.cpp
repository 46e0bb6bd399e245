// NUVFuzzConsoleLine.cpp
// The console's line parser on any bytes: it never crashes, and the words of a line it accepts, each
// written again in double quotes with its quotes and backslashes escaped, read back the same words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "NUVHostConsole.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  NUVHostArgs words;
  std::string reason;
  if (!NUVHostConsole::Split(line, words, reason)) {
    if (reason.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  std::string quoted;
  for (const std::string& word : words) {
    quoted += " \"";
    for (char c : word) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  NUVHostArgs again;
  if (!NUVHostConsole::Split(quoted, again, reason) || again != words) __builtin_trap();
  return 0;
}
