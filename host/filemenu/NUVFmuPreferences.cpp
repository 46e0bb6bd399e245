// NUVFmuPreferences.cpp
#include "NUVFmuPreferences.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "NUVFmuStateFile.h"

namespace {

// Keeps dialog preferences as texts in one state file shared by all anchors. ComputeKey joins
// environment and dialog name into a key, GetAnchor answers the one object for that key, and its
// reads and writes use the key together with the preference type.
NUVFmuStateFile& File() {
  static NUVFmuStateFile file("fmu-preferences");
  return file;
}

std::map<std::string, std::unique_ptr<NUVFmuPreferences>>& Anchors() {
  static std::map<std::string, std::unique_ptr<NUVFmuPreferences>> anchors;
  return anchors;
}

// Key "File/Open" and type 2 give "File/Open#2", so the types of one dialog stay apart.
std::string EntryKey(const NUVString& key, int type) { return key.Str() + "#" + std::to_string(type); }

}  // namespace

HRESULT NUVFmuPreferences::ComputeKey(const NUVDialog*, const NUVString& environment, const NUVString& dialogName,
                                      NUVString& key) {
  key = NUVString();
  if (environment.IsEmpty() || dialogName.IsEmpty()) return E_INVALIDARG;
  key = environment + NUVString("/") + dialogName;
  return S_OK;
}

HRESULT NUVFmuPreferences::GetAnchor(const NUVString& key, NUVFmuPreferences*& anchor) {
  anchor = nullptr;
  if (key.IsEmpty()) return E_INVALIDARG;
  auto& slot = Anchors()[key.Str()];
  // The map owns the anchor, so callers must not delete it; its address stays the same as other
  // keys are added.
  if (!slot) slot = std::make_unique<NUVFmuPreferences>(key);
  anchor = slot.get();
  return S_OK;
}

HRESULT NUVFmuPreferences::ReadPreference(int type, NUVUnicodeString& value) const {
  return File().Read(EntryKey(key_, type), value) ? S_OK : E_FAIL;
}

HRESULT NUVFmuPreferences::WritePreference(int type, const NUVUnicodeString& value) {
  return File().Update({{EntryKey(key_, type), value}});
}
