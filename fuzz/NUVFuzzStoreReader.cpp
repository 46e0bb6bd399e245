// NUVFuzzStoreReader.cpp
// The DLName store reader on any bytes: it never crashes, and a store it accepts is written back as
// a store that reads to the same definitions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "NUVDLNameStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool reference : {false, true}) {
    NUVDLNameTable table;
    std::string error;
    if (!NUVDLNameParseStore(text, "fuzz", reference, table, error)) {
      if (error.rfind("fuzz:", 0) != 0) __builtin_trap();  // a refusal names the file and line
      continue;
    }
    const std::string written = NUVDLNameFormatStore(table, "stamp");
    NUVDLNameTable again;
    if (!NUVDLNameParseStore(written, "fuzz", false, again, error)) __builtin_trap();
    if (again.All() != table.All()) __builtin_trap();
    if (NUVDLNameFormatStore(again, "stamp") != written) __builtin_trap();
  }
  return 0;
}
