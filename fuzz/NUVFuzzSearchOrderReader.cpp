// NUVFuzzSearchOrderReader.cpp
// The search-order file's line reader on any bytes, line by line: it never crashes, a definition has
// a name and fields without ";" or a line end, and a definition whose fields the writer can write is
// written as a line that reads back to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "NUVFmuDLNameSearchOrderFile.h"

namespace {
bool HoldsSeparator(const NUVUnicodeString& text) {
  const std::string narrow = text.ConvertToChar();
  return narrow.find_first_of(";\r\n") != std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using File = NUVFmuDLNameSearchOrderFile;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const File::Line line = File::ParseLine(text.substr(start, end - start));
    start = end + 1;
    if (line.kind != File::LineKind::Definition) continue;
    if (line.name.IsEmpty()) __builtin_trap();
    for (const NUVUnicodeString* field : {&line.name, &line.windowsFolder, &line.unixFolder, &line.parent})
      if (HoldsSeparator(*field)) __builtin_trap();
    if (!File::CanBeField(line.name) || !File::CanBeField(line.windowsFolder) || !File::CanBeField(line.unixFolder))
      continue;
    std::string written = File::FormatLine(line.name, line.windowsFolder, line.unixFolder);
    if (written.empty() || written.back() != '\n') __builtin_trap();
    written.pop_back();
    const File::Line back = File::ParseLine(written);
    if (back.kind != File::LineKind::Definition || back.name != line.name || back.windowsFolder != line.windowsFolder ||
        back.unixFolder != line.unixFolder || !back.parent.IsEmpty())
      __builtin_trap();
  }
  return 0;
}
