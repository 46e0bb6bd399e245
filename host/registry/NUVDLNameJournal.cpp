// NUVDLNameJournal.cpp
#include "NUVDLNameJournal.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

std::string NUVDLNameJournalPath(const std::string& storePath) { return storePath + ".journal"; }

// WriteThrough writes this text and NUVDLNameApplyJournal compares it byte for byte, so a change
// to the wording makes existing journals stop belonging and their changes are passed over.
std::string NUVDLNameJournalHeader(const std::string& stamp, std::uint64_t storeBytes) {
  return "# DLName journal of the store with stamp " + stamp + " and " + std::to_string(storeBytes) +
         " bytes: + defines, - removes, = ends a change\n";
}

void NUVDLNameJournalDefine(std::string& change, const NUVDLNameDefinition& d) {
  change += "+\t";
  // Any lock other than 'O' is written as 'V', so an 'R' never reaches the journal.
  change += NUVDLNameFormatLine(d, d.lock == 'O' ? 'O' : 'V');
  change += '\n';
}

void NUVDLNameJournalRemove(std::string& change, const NUVUnicodeString& name) {
  change += "-\t";
  change += NUVDLNameEscapeField(name);
  change += '\n';
}

// Change::JournalText calls this last, and only when the change holds at least one line.
void NUVDLNameJournalEnd(std::string& change) { change += "=\n"; }

bool NUVDLNameApplyJournal(const std::string& text, const std::string& file, const std::string& stamp,
                           std::uint64_t storeBytes, NUVDLNameTable& table, NUVDLNameJournalState& state,
                           std::string& error) {
  state = NUVDLNameJournalState();
  if (stamp.empty()) return true;
  const std::string header = NUVDLNameJournalHeader(stamp, storeBytes);
  if (text.compare(0, header.size(), header) != 0) return true;  // another store's, or its first line cut short
  state.belongs = true;
  state.end = header.size();

  // A change is applied once its last line is there: a name with its definition, or none for a removal.
  std::vector<std::pair<NUVUnicodeString, std::optional<NUVDLNameDefinition>>> pending;
  std::size_t start = header.size();
  int number = 1;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    if (newline == std::string::npos) break;  // a change that a crash cut short
    const std::string_view line(text.data() + start, newline - start);
    start = newline + 1;
    ++number;
    std::string reason;
    if (line == "=") {
      for (auto& [name, d] : pending) {
        if (d) table.Put(*d);
        else table.Erase(name);
      }
      pending.clear();
      state.end = start;
      continue;
    }
    if (line.size() >= 2 && line[0] == '+' && line[1] == '\t') {
      NUVDLNameDefinition d;
      if (NUVDLNameParseStoreLine(line.substr(2), false, d, reason)) {
        NUVUnicodeString name = d.name;
        pending.emplace_back(std::move(name), std::move(d));
        continue;
      }
    } else if (line.size() >= 2 && line[0] == '-' && line[1] == '\t') {
      NUVUnicodeString name;
      if (!NUVDLNameUnescapeField(line.substr(2), name)) reason = "malformed escape in the name";
      else if (SUCCEEDED(NUVDLNameCheckName(name, &reason))) {
        pending.emplace_back(std::move(name), std::nullopt);
        continue;
      }
    } else {
      reason = "a journal line starts with + (defines), - (removes) or = (ends a change)";
    }
    error = file + ":" + std::to_string(number) + ": " + reason;
    return false;
  }
  return true;
}
