// NUVFuzzImportReader.cpp
// The import reader's line parser on any bytes, one line at a time as an import reads them: it never
// crashes, and a definition it accepts is exported as a line that reads back to the same definition.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "NUVDLNameStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (NUVDLNameIsNoDefinitionLine(line)) continue;
    NUVDLNameDefinition d;
    std::string reason;
    if (!NUVDLNameParseLine(line, 3, true, d, reason)) {
      if (reason.empty()) __builtin_trap();  // a refused line says why
      continue;
    }
    const std::string exported = NUVDLNameFormatLine(d, d.lock);
    NUVDLNameDefinition back;
    if (!NUVDLNameParseLine(exported, 5, true, back, reason)) __builtin_trap();
    if (!(back == d)) __builtin_trap();
    if (end == text.size()) break;
  }
  return 0;
}
