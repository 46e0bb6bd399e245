// NUVDocEnvSettings.cpp
#include "NUVDocEnvSettings.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "NUVFmuStateFile.h"

namespace {

// Keeps integer settings in two layers: values set in this process, held in one shared map, and
// values stored as text in a state file. Reads try the map first, then the file, then a default. A
// commit writes the whole map in one update and empties it only on success.
struct DocEnvSettingsState {
  NUVFmuStateFile file{"docenv-settings"};
  std::map<int, int> pending;   // set, not yet committed
};

DocEnvSettingsState& State() {
  static DocEnvSettingsState state;
  return state;
}

bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  long n = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number, so "12x" is refused, and the range check keeps the cast below
  // from changing the value where long is wider than int.
  if (text.empty() || !end || *end != '\0' || n < -2147483647L - 1 || n > 2147483647L) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

int NUVDocEnvSettings::Get(int attribute) {
  int value = 0;
  Get(attribute, value);
  return value;
}

HRESULT NUVDocEnvSettings::Get(int attribute, int& value) {
  value = 0;
  DocEnvSettingsState& s = State();
  if (auto it = s.pending.find(attribute); it != s.pending.end()) {
    value = it->second;
    return S_OK;
  }
  NUVUnicodeString stored;
  if (s.file.Read(std::to_string(attribute), stored) && ParseInt(stored.ConvertToChar(), value)) return S_OK;
  value = 0;
  // Stored text that does not parse also ends up here, so attribute 2 then reads as 5 instead of
  // failing.
  if (attribute == 2) {
    value = 5;   // tree mode with sub-DLNames
    return S_OK;
  }
  return E_FAIL;
}

void NUVDocEnvSettings::ForgetModifications() { State().pending.clear(); }

HRESULT NUVDocEnvSettings::Set(int attribute, int value) {
  State().pending[attribute] = value;
  return S_OK;
}

HRESULT NUVDocEnvSettings::CommitModification() {
  DocEnvSettingsState& s = State();
  if (s.pending.empty()) return S_OK;
  std::map<std::string, std::optional<NUVUnicodeString>> changes;
  for (const auto& [attribute, value] : s.pending) {
    NUVUnicodeString text;
    text.BuildFromNum(value);
    // Get builds its key the same way: attribute 3 is stored under "3".
    changes[std::to_string(attribute)] = text;
  }
  HRESULT rc = s.file.Update(changes);
  if (SUCCEEDED(rc)) s.pending.clear();
  return rc;
}
