// NUVSysPreferenceRepository.cpp
#include "NUVSysPreferenceRepository.h"

#include <map>
#include <memory>

#include "NUVEnv.h"
#include "NUVForgettableMap.h"
#include "NUVSettingRead.h"
#include "NUVSettingRepository.h"

namespace {

// Keeps one repository object per name in a process-wide map, and in each object a list of unsaved
// changes in front of a settings file. Reads search the unsaved list first and then the file,
// refreshed beforehand. Writes touch the list alone until SaveRepository applies it to the file.
bool IsValidKey(const char* key) { return key && NUVSettingFile::IsValidKey(key); }

NUVForgettableMap<std::string, NUVSysPreferenceRepository>& Repositories() {
  static NUVForgettableMap<std::string, NUVSysPreferenceRepository> repositories;
  return repositories;
}

}  // namespace

// The callback empties unsaved_, so a pointer handed out earlier has no old changes left to save.
void NUVSysPreferenceRepository::ForgetAll() {
  Repositories().ForgetAll([](NUVSysPreferenceRepository& repository) { repository.unsaved_.clear(); });
}

NUVSysPreferenceRepository* NUVSysPreferenceRepository::GetPreferenceRepository(const char* name) {
  if (!NUVSettingFile::IsValidRepositoryName(name)) return nullptr;
  // A known name gets the same object back, so its callers share unsaved changes.
  if (NUVSysPreferenceRepository* known = Repositories().Find(name)) return known;
  return Repositories().Keep(name, std::unique_ptr<NUVSysPreferenceRepository>(new NUVSysPreferenceRepository(name)));
}

std::string NUVSysPreferenceRepository::GetFilePath() const {
  return NUVHomeFolder() + "/preferences/" + name_ + ".txt";
}

bool NUVSysPreferenceRepository::Lookup(const char* key, std::string& text) const {
  // Write keeps at most one change per key, so the direction of this search does not affect the
  // result.
  for (auto it = unsaved_.rbegin(); it != unsaved_.rend(); ++it)
    if (it->key == key) {
      text = it->value;
      return true;
    }
  file_.Refresh(GetFilePath());   // on a failure the last content read stands
  const NUVSettingFile::Entry* e = file_.Find(key);
  // An entry without a value counts as not stored.
  if (!e || !e->hasValue) return false;
  text = e->value;
  return true;
}

template <class T>
HRESULT NUVSysPreferenceRepository::ReadValue(const char* key, T& value) const {
  return NUVSettingRead::Value(key, [this](const char* name, std::string& text) { return Lookup(name, text); }, value);
}

HRESULT NUVSysPreferenceRepository::ReadSetting(const char* key, int& value) const { return ReadValue(key, value); }
HRESULT NUVSysPreferenceRepository::ReadSetting(const char* key, NUVUnicodeString& value) const { return ReadValue(key, value); }

HRESULT NUVSysPreferenceRepository::Write(const char* key, std::string text) {
  if (!IsValidKey(key)) return E_INVALIDARG;
  // A second write to a key replaces the first in place, which keeps one change per key for Lookup
  // and Apply.
  for (auto& c : unsaved_)
    if (c.key == key) {
      c.value = std::move(text);
      return S_OK;
    }
  unsaved_.push_back(NUVSettingFile::Change{key, true, std::move(text), 0});
  return S_OK;
}

HRESULT NUVSysPreferenceRepository::WriteSetting(const char* key, int value) {
  return Write(key, NUVSettingText::FromInt(value));
}

HRESULT NUVSysPreferenceRepository::WriteSetting(const char* key, const NUVUnicodeString& value) {
  return Write(key, value.ConvertToChar());
}

HRESULT NUVSysPreferenceRepository::SaveRepository() {
  if (unsaved_.empty()) return S_OK;
  HRESULT rc = file_.Apply(GetFilePath(), unsaved_, "Preferences of \"" + name_ + "\"");
  if (FAILED(rc)) return rc;
  unsaved_.clear();
  return S_OK;
}
