// NUVSettingRepository.cpp
#include "NUVSettingRepository.h"

#include <map>
#include <memory>

#include "NUVEnv.h"
#include "NUVForgettableMap.h"
#include "NUVFiles.h"
#include "NUVSettingRead.h"

namespace {

// Answers settings by merging pending changes, a user file and a reference file, with one object
// kept per name and level. Reads go through Lookup, which refreshes the files it consults, and the
// typed forms convert the text it finds. Writes and locks are only queued in pending_ until Commit
// passes the queue to NUVSettingFile::Apply. LockOf is asked when a user-level write is queued and
// again at Commit, because the reference file may change in between.
std::string UserFile(const std::string& name) { return NUVHomeFolder() + "/settings/" + name + ".txt"; }

std::string ReferenceFile(const std::string& name) {
  std::string folder = NUVReferenceSettingFolder();
  // An unset folder must give an empty path, which callers take as no reference level; joining
  // anyway would name a file under "/settings".
  return folder.empty() ? std::string() : folder + "/settings/" + name + ".txt";
}

bool FileExists(const std::string& path) {
  NUVFileIdentity file;
  return !path.empty() && SUCCEEDED(NUVGetFileIdentity(path, file)) && file.exists;
}

bool IsAdministrator() {
  char mode = 'u';
  NUVSettingRepository::GetMode(mode);
  return mode != 'u' && mode != 'U';
}

bool IsValidKey(const char* name) { return name && NUVSettingFile::IsValidKey(name); }

}  // namespace

std::string NUVReferenceSettingFolder() {
  const char* folder = NUVGetEnv("NUVReferenceSettingPath");
  return folder ? folder : "";
}

HRESULT NUVSettingRepository::GetMode(char& mode) {
  const char* m = NUVGetEnv("NUV_SETTINGS_MODE");
  mode = (m && *m) ? m[0] : 'u';
  return S_OK;
}

namespace {

NUVForgettableMap<std::pair<std::string, int>, NUVSettingRepository>& Repositories() {
  // Built on first use, so it does not depend on the order in which other static objects are
  // initialized.
  static NUVForgettableMap<std::pair<std::string, int>, NUVSettingRepository> repositories;
  return repositories;
}

}  // namespace

void NUVSettingRepository::ForgetAll() {
  // Emptying the queue means that a Commit through a pointer handed out earlier has nothing to
  // write.
  Repositories().ForgetAll([](NUVSettingRepository& repository) { repository.pending_.clear(); });
}

NUVSettingRepository* NUVSettingRepository::GetRepository(const char* name, int level, int create,
                                                          HRESULT* result) {
  auto& repositories = Repositories();
  HRESULT ignored = S_OK;
  HRESULT& rc = result ? *result : ignored;
  rc = S_OK;
  // This test comes first because it also refuses a null name, before the name is made into a
  // string or a path.
  if (!NUVSettingFile::IsValidRepositoryName(name) || (level != UserLevel && level != ReferenceLevel)) {
    rc = E_INVALIDARG;
    return nullptr;
  }
  if (level == ReferenceLevel && NUVReferenceSettingFolder().empty()) {
    rc = E_FAIL;
    return nullptr;
  }
  auto key = std::make_pair(std::string(name), level);
  // Looked up before the file test, so create 0 still finds a repository made earlier that has no
  // file yet.
  if (NUVSettingRepository* known = repositories.Find(key)) return known;
  if (!create) {
    // A reference file alone is enough at the user's level, since reads fall back to it.
    bool exists = FileExists(ReferenceFile(name)) || (level == UserLevel && FileExists(UserFile(name)));
    if (!exists) {
      rc = NUV_E_FILE_NOT_FOUND;
      return nullptr;
    }
  }
  // The constructor is private, so std::make_unique could not call it.
  return repositories.Keep(key, std::unique_ptr<NUVSettingRepository>(new NUVSettingRepository(name, level)));
}

std::string NUVSettingRepository::GetFilePath() const {
  return level_ == ReferenceLevel ? ReferenceFile(name_) : UserFile(name_);
}

const NUVSettingFile::Entry* NUVSettingRepository::ReferenceEntry(const std::string& name) const {
  std::string path = ReferenceFile(name_);
  if (path.empty()) return nullptr;
  // At the reference level own_ is itself the cache of the reference file, so reads there and
  // Commit share one copy.
  NUVSettingFile& file = level_ == ReferenceLevel ? own_ : reference_;
  file.Refresh(path);   // on a failure the last content read stands
  return file.Find(name);
}

char NUVSettingRepository::LockOf(const std::string& name) const {
  if (level_ == ReferenceLevel) {
    // The pending lock decides even when it is 0, so an unlock not yet committed hides the lock in
    // the file. The user's level has no such changes, as SetLock refuses them there.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
      if (!it->setsValue && it->key == name) return it->lock;
  }
  const NUVSettingFile::Entry* ref = ReferenceEntry(name);
  return ref ? ref->lock : 0;
}

bool NUVSettingRepository::Lookup(const std::string& name, std::string& text) const {
  const NUVSettingFile::Entry* ref = ReferenceEntry(name);
  // A lock ends the search before the pending changes and the user's file. With "[R] size = 5" in
  // the reference file and "size = 9" in the user's, the answer is 5; a lock without a value reads
  // as not found.
  if (level_ == UserLevel && ref && ref->lock) {   // fixed by the site administrator
    if (!ref->hasValue) return false;
    text = ref->value;
    return true;
  }
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->setsValue && it->key == name) {
      text = it->value;
      return true;
    }
  if (level_ == UserLevel) {
    // ref stays valid across this Refresh because at the user's level it points into reference_,
    // not own_.
    own_.Refresh(UserFile(name_));
    if (const NUVSettingFile::Entry* e = own_.Find(name); e && e->hasValue) {
      text = e->value;
      return true;
    }
  }
  if (ref && ref->hasValue) {
    text = ref->value;
    return true;
  }
  return false;
}

template <class T>
HRESULT NUVSettingRepository::ReadValue(const char* name, T& value) const {
  return NUVSettingRead::Value(name, [this](const char* key, std::string& text) { return Lookup(key, text); }, value);
}

HRESULT NUVSettingRepository::ReadSetting(const char* name, NUVUnicodeString& value) const { return ReadValue(name, value); }
HRESULT NUVSettingRepository::ReadSetting(const char* name, NUVString& value) const { return ReadValue(name, value); }
HRESULT NUVSettingRepository::ReadSetting(const char* name, int& value) const { return ReadValue(name, value); }
HRESULT NUVSettingRepository::ReadSetting(const char* name, unsigned char& value) const { return ReadValue(name, value); }
HRESULT NUVSettingRepository::ReadSetting(const char* name, bool& value) const { return ReadValue(name, value); }

HRESULT NUVSettingRepository::Write(const char* name, std::string text, int flags) {
  if (flags != 0 || !IsValidKey(name)) return E_INVALIDARG;
  if (level_ == ReferenceLevel) {
    if (!IsAdministrator()) return NUV_E_ACCESS_DENIED;
  } else if (LockOf(name)) {
    return NUV_E_LOCKED;
  }
  // A second write to a name replaces the queued text, so pending_ holds at most one value change
  // per name.
  for (auto& c : pending_)
    if (c.setsValue && c.key == name) {
      c.value = std::move(text);
      return S_OK;
    }
  pending_.push_back(NUVSettingFile::Change{name, true, std::move(text), 0});
  return S_OK;
}

HRESULT NUVSettingRepository::WriteSetting(const char* name, const NUVUnicodeString& value, int flags) {
  return Write(name, value.ConvertToChar(), flags);
}

HRESULT NUVSettingRepository::WriteSetting(const char* name, const NUVString& value, int flags) {
  return Write(name, value.Str(), flags);
}

HRESULT NUVSettingRepository::WriteSetting(const char* name, const char* value, int flags) {
  // A null pointer stores an empty value; it does not remove the setting.
  return Write(name, value ? value : "", flags);
}

HRESULT NUVSettingRepository::WriteSetting(const char* name, int value, int flags) {
  return Write(name, NUVSettingText::FromInt(value), flags);
}

HRESULT NUVSettingRepository::WriteSetting(const char* name, unsigned char value, int flags) {
  // The value is written as a number: 65 is stored as "65", not as the letter A.
  return Write(name, NUVSettingText::FromInt(value), flags);
}

HRESULT NUVSettingRepository::WriteSetting(const char* name, bool value, int flags) {
  return Write(name, value ? "1" : "0", flags);
}

HRESULT NUVSettingRepository::GetInfo(const char* name, NUVSettingInfo& info) const {
  if (!IsValidKey(name)) return E_INVALIDARG;
  info = NUVSettingInfo(NUVString(name_), NUVString(name), LockOf(name) ? 'R' : 0);
  return S_OK;
}

HRESULT NUVSettingRepository::SetLock(const char* name, char lock) {
  if (level_ != ReferenceLevel || !IsAdministrator()) return NUV_E_ACCESS_DENIED;
  if (!IsValidKey(name)) return E_INVALIDARG;
  char value;
  if (lock == 'R' || lock == 'r') value = 'R';
  else if (lock == 'V' || lock == 'v') value = 0;
  else return E_INVALIDARG;
  // Only lock changes are matched, so a value and a lock for the same name can both be pending.
  for (auto& c : pending_)
    if (!c.setsValue && c.key == name) {
      c.lock = value;
      return S_OK;
    }
  pending_.push_back(NUVSettingFile::Change{name, false, {}, value});
  return S_OK;
}

HRESULT NUVSettingRepository::Commit(int flags) {
  if (flags != 0) return E_INVALIDARG;
  if (pending_.empty()) return S_OK;
  std::string path = GetFilePath();
  if (path.empty()) return E_FAIL;   // the reference folder is no longer set
  bool dropped = false;
  if (level_ == UserLevel) {
    // LockOf refreshes the reference file and so sees locks set since the write was queued.
    // Calling it while pending_ is being erased from works because at the user's level it does not
    // read pending_.
    std::erase_if(pending_, [&](const NUVSettingFile::Change& c) {
      bool locked = LockOf(c.key) != 0;
      dropped = dropped || locked;
      return locked;
    });
  }
  std::string header = (level_ == ReferenceLevel ? "Reference settings of \"" : "Settings of \"") + name_ + "\"";
  HRESULT rc = own_.Apply(path, pending_, header);
  if (FAILED(rc)) return rc;
  // Apply has put the written lines in own_, so reads find the same values there once the queue is
  // empty.
  pending_.clear();
  return dropped ? NUV_E_LOCKED : S_OK;
}

HRESULT NUVSettingRepository::Rollback(int flags) {
  if (flags != 0) return E_INVALIDARG;
  pending_.clear();
  return S_OK;
}
