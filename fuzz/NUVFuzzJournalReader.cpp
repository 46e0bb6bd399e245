// NUVFuzzJournalReader.cpp
// The DLName journal reader on any bytes, with and without the first line of the journal it belongs
// to: it never crashes, a refusal names the file and line, the changes it applies end at a line end,
// what it leaves out past that end changes nothing, and the definitions it leaves pass the store's
// rules (written as a store, they read back the same).
#include <cstddef>
#include <cstdint>
#include <string>

#include "NUVDLNameJournal.h"
#include "NUVDLNameStore.h"

namespace {
NUVDLNameTable Base() {
  NUVDLNameTable table;
  NUVDLNameDefinition d;
  d.name = NUVUnicodeString("BASE");
  d.unixFolder = NUVUnicodeString("/base");
  d.windowsFolder = NUVUnicodeString("C:\\base");
  table.Put(d);
  return table;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string header = NUVDLNameJournalHeader("stamp", 100);
  for (bool belonging : {true, false}) {
    const std::string text = belonging ? header + input : input;
    NUVDLNameTable table = Base();
    NUVDLNameJournalState state;
    std::string error;
    if (!NUVDLNameApplyJournal(text, "fuzz", "stamp", 100, table, state, error)) {
      if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
      continue;
    }
    if (belonging && !state.belongs) __builtin_trap();
    if (!state.belongs) {
      if (table.All() != Base().All()) __builtin_trap();  // another store's journal changes nothing
      continue;
    }
    if (state.end < header.size() || state.end > text.size() || text[state.end - 1] != '\n') __builtin_trap();
    NUVDLNameTable cut = Base();
    NUVDLNameJournalState cutState;
    if (!NUVDLNameApplyJournal(text.substr(0, state.end), "fuzz", "stamp", 100, cut, cutState, error)) __builtin_trap();
    if (cut.All() != table.All() || cutState.end != state.end) __builtin_trap();
    const std::string written = NUVDLNameFormatStore(table, "stamp");
    NUVDLNameTable again;
    if (!NUVDLNameParseStore(written, "fuzz", false, again, error)) __builtin_trap();
    if (again.All() != table.All()) __builtin_trap();
  }
  return 0;
}
