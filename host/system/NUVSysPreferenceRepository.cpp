// NUVSysPreferenceRepository.cpp
#include "NUVSysPreferenceRepository.h"

#include <climits>
#include <map>
#include <memory>

#include "NUVEnv.h"
#include "NUVSettingRepository.h"

namespace {

bool IsValidKey(const char* key) { return key && NUVSettingFile::IsValidKey(key); }

using RepositoryMap = std::map<std::string, std::unique_ptr<NUVSysPreferenceRepository>>;

RepositoryMap& Repositories() {
  static RepositoryMap repositories;
  return repositories;
}

// Forgotten repositories, kept so that the pointers handed out stay valid.
std::vector<std::unique_ptr<NUVSysPreferenceRepository>>& Retired() {
  static std::vector<std::unique_ptr<NUVSysPreferenceRepository>> retired;
  return retired;
}

}  // namespace

void NUVSysPreferenceRepository::ForgetAll() {
  for (auto& [name, repository] : Repositories()) {
    repository->unsaved_.clear();
    Retired().push_back(std::move(repository));
  }
  Repositories().clear();
}

NUVSysPreferenceRepository* NUVSysPreferenceRepository::GetPreferenceRepository(const char* name) {
  RepositoryMap& repositories = Repositories();
  if (!NUVSettingFile::IsValidRepositoryName(name)) return nullptr;
  auto& slot = repositories[name];
  if (!slot) slot.reset(new NUVSysPreferenceRepository(name));
  return slot.get();
}

std::string NUVSysPreferenceRepository::GetFilePath() const {
  return NUVHomeFolder() + "/preferences/" + name_ + ".txt";
}

bool NUVSysPreferenceRepository::Lookup(const char* key, std::string& text) const {
  for (auto it = unsaved_.rbegin(); it != unsaved_.rend(); ++it)
    if (it->key == key) {
      text = it->value;
      return true;
    }
  file_.Refresh(GetFilePath());   // on a failure the last content read stands
  const NUVSettingFile::Entry* e = file_.Find(key);
  if (!e || !e->hasValue) return false;
  text = e->value;
  return true;
}

HRESULT NUVSysPreferenceRepository::ReadSetting(const char* key, int& value) const {
  if (!IsValidKey(key)) return E_INVALIDARG;
  std::string text;
  if (!Lookup(key, text)) return NUV_E_SETTING_NOT_FOUND;
  long long v = 0;
  if (!NUVSettingText::ToInt(text, INT_MIN, INT_MAX, v)) return NUV_E_BAD_FORMAT;
  value = static_cast<int>(v);
  return S_OK;
}

HRESULT NUVSysPreferenceRepository::ReadSetting(const char* key, NUVUnicodeString& value) const {
  if (!IsValidKey(key)) return E_INVALIDARG;
  std::string text;
  if (!Lookup(key, text)) return NUV_E_SETTING_NOT_FOUND;
  value = NUVUnicodeString::FromUtf8(text);
  return S_OK;
}

HRESULT NUVSysPreferenceRepository::Write(const char* key, std::string text) {
  if (!IsValidKey(key)) return E_INVALIDARG;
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
